#pragma once
#include <map>
#include <string>

namespace Tovi {

class HTTPTransfer;

// The crash report as a multipart form, posted to "/plenum_error.php" on the
// report host.
class CrashUpload {
public:
    static constexpr const char* kBoundary = "---------------------------7d3e1f30eec";
    static constexpr const char* kPath = "/plenum_error.php";

    struct Form {
        std::map<std::string, std::string> fields;  // the application's own, in this order
        std::string product, version, userText, title, text;
        bool attach = false;
        std::string attachBytes;  // the attached file's bytes ("demofile")
    };

    static std::string BuildBody(const Form& form);
    // The whole request: its header lines and the body.
    static std::string BuildRequest(const std::string& host, const Form& form);
    // Hands the request to the transfer, which sends it on its own thread.
    static void Start(HTTPTransfer& transfer, const std::string& host, const Form& form);
};

}  // namespace Tovi
