#include "tovi/online/CrashUpload.h"

#include "tovi/online/HTTPTransfer.h"

namespace Tovi {

namespace {

void AddPart(std::string& body, const std::string& name, const std::string& value) {
    body += std::string("--") + CrashUpload::kBoundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
    body += value + "\r\n";
}

}  // namespace

std::string CrashUpload::BuildBody(const Form& form) {
    std::string body;
    for (const auto& [name, value] : form.fields) AddPart(body, name, value);
    AddPart(body, "prod", form.product);
    AddPart(body, "version", form.version);
    AddPart(body, "usertext", form.userText);
    AddPart(body, "errortitle", form.title);
    AddPart(body, "errortext", form.text);
    if (form.attach) {
        body += std::string("--") + kBoundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"demofile\"; filename=\"ombrix.dmo\"\r\n";
        body += "Content-Type: application/octet-stream\r\n\r\n";
        body += form.attachBytes + "\r\n";
    }
    body += std::string("--") + kBoundary + "--";
    return body;
}

std::string CrashUpload::BuildRequest(const std::string& host, const Form& form) {
    std::string body = BuildBody(form);
    return std::string("POST ") + kPath + " HTTP/1.1\r\n" +
           "Content-Type: multipart/form-data; boundary=" + kBoundary + "\r\n" +
           "User-Agent: Mozilla/4.0 (compatible; ombrix)\r\n" + "Host: " + host + "\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n" + "Connection: close\r\n\r\n" + body;
}

void CrashUpload::Start(HTTPTransfer& transfer, const std::string& host, const Form& form) {
    transfer.SendRaw(host, BuildRequest(host, form));
}

}  // namespace Tovi
