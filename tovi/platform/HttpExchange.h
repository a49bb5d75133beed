#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovi::Platform {

// One HTTP exchange through libcurl, http or https, run on the calling
// thread (a worker of its own: it blocks until the exchange ends). Nothing
// but the request is sent: the library adds no header of its own that the
// request does not name (apart from Host when it names none), follows no
// redirect and speaks HTTP/1.x only. Certificates are checked against the
// system's authorities.
//
// The exchange ends when the answer is complete, when the receiver refuses
// more, when `stop` is set (seen within 100 ms), when no byte moved for the
// idle time, or at the deadline. The host name is looked up on a thread that
// is not waited for (HostLookup), so that a slow lookup never holds a stop.
class HttpExchange {
public:
    struct Request {
        bool https = false;
        std::string host;
        int port = 80;
        std::string method = "GET";
        std::string target = "/";  // the path and query, as sent
        bool http11 = false;       // HTTP/1.1, else HTTP/1.0
        std::vector<std::string> headers;  // "Name: value" lines, sent in this order
        std::string body;
    };
    struct Limits {
        uint32_t idleMs = 30000;
        uint32_t deadlineMs = 300000;
        // The connection's receive buffer (SO_RCVBUF), 0 for the system's own, which grows with a
        // fast answer: what the system takes in of an answer before it is read. Linux keeps up to
        // twice the size asked for, its bookkeeping included, and then grows it no more.
        int receiveBuffer = 0;
    };
    enum class Outcome {
        Done,           // the answer came whole
        Stopped,        // stop was set
        Refused,        // the receiver wanted no more
        ResolveFailed,  // the host name has no address (or the lookup took the idle time)
        ConnectFailed,  // no connection, or no secure one (a certificate that fails the check)
        SendFailed,     // the request could not be sent whole
        ReceiveFailed,  // the answer broke off, was malformed, or nothing came in time
    };
    // What the exchange's connections took in of the server, counted by the system as each was
    // closed: every byte received, read or not (handshakes and headers included).
    struct Intake {
        uint64_t bytes = 0;
        // A connection was closed with bytes still waiting unread (the server was still sending),
        // or the system did not say what one took in: more may have come than is counted, at most
        // what its receive buffer holds.
        bool unread = false;
    };
    // What the answer gives, as it arrives (on the calling thread).
    class Receiver {
    public:
        virtual ~Receiver() = default;
        // Each header line without its line end, the empty line that ends the
        // headers included (and the lines of interim answers and trailers).
        virtual bool OnHeaderLine(const std::string& line) = 0;
        // The body's bytes, chunk framing removed. False from either ends the exchange (Refused).
        virtual bool OnBody(const char* bytes, size_t count) = 0;
    };

    // What the connections took in goes to intake (added to what it holds) as they close.
    static Outcome Run(const Request& request, const Limits& limits, Receiver& receiver,
                       const std::atomic<bool>& stop, Intake& intake);

    // The certificate authorities to trust instead of the system's (a PEM
    // file; empty restores the system's). For tests against a server with a
    // certificate of their own.
    static void SetTrustedAuthorities(const std::string& pemFile);
};

}  // namespace Tovi::Platform
