#include "tovi/platform/HttpExchange.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "tovi/platform/Clock.h"
#include "tovi/platform/HostLookup.h"

namespace Tovi::Platform {

namespace {

constexpr int kWaitStepMs = 100;

std::mutex gAuthoritiesLock;
std::string gAuthorities;

// The library's calls. libcurl is opened at the first exchange rather than with the program:
// with the libraries it brings (TLS, Kerberos, LDAP, SSH and more) it is a quarter of the
// program's shared libraries, each of them mapped and relocated before the program starts.
struct CurlCalls {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

const CurlCalls* gCurl = nullptr;

// Opens the library once; false when it is not there (every exchange then fails to connect).
bool GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        static CurlCalls calls;
        bool complete = true;
        const auto take = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            complete = complete && call;
        };
        take(calls.global_init, "curl_global_init");
        take(calls.easy_init, "curl_easy_init");
        take(calls.easy_cleanup, "curl_easy_cleanup");
        take(calls.easy_setopt, "curl_easy_setopt");
        take(calls.easy_getinfo, "curl_easy_getinfo");
        take(calls.multi_init, "curl_multi_init");
        take(calls.multi_cleanup, "curl_multi_cleanup");
        take(calls.multi_add_handle, "curl_multi_add_handle");
        take(calls.multi_remove_handle, "curl_multi_remove_handle");
        take(calls.multi_perform, "curl_multi_perform");
        take(calls.multi_poll, "curl_multi_poll");
        take(calls.multi_info_read, "curl_multi_info_read");
        take(calls.slist_append, "curl_slist_append");
        take(calls.slist_free_all, "curl_slist_free_all");
        if (!complete || calls.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
        gCurl = &calls;
    });
    return gCurl != nullptr;
}

// A header line or request target that would break the request apart.
bool HasControlBytes(const std::string& text, bool allowSpace) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F || (c == ' ' && !allowSpace)) return true;
    return false;
}

bool NamesHeader(const std::vector<std::string>& headers, const char* name) {
    size_t n = std::strlen(name);
    for (const std::string& h : headers)
        if (h.size() > n && h[n] == ':' && strncasecmp(h.c_str(), name, n) == 0) return true;
    return false;
}

// SIGPIPE from a write to a closed connection (inside the TLS library, which
// the library cannot always keep quiet) stays pending on this thread and is
// dropped, instead of ending the program.
class QuietPipe {
public:
    QuietPipe() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &mOld);
    }
    ~QuietPipe() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        timespec none{0, 0};
        while (sigtimedwait(&pipe, nullptr, &none) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &mOld, nullptr);
    }

private:
    sigset_t mOld;
};

struct Progress {
    HttpExchange::Receiver* receiver;
    uint32_t lastMove;
    int receiveBuffer;
    curl_off_t uploaded = 0;
    bool refused = false;
    curl_socket_t socket = CURL_SOCKET_BAD;  // the connection's, once made
};

// Before the connection is made, so that the window it offers follows the buffer from the start.
int OnSocket(void* user, curl_socket_t socket, curlsocktype) {
    Progress& p = *static_cast<Progress*>(user);
    p.socket = socket;
    if (p.receiveBuffer > 0)
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &p.receiveBuffer, socklen_t(sizeof p.receiveBuffer));
    return CURL_SOCKOPT_OK;
}

// Every connection the library closes passes here: what it took in is counted first.
int OnCloseSocket(void* user, curl_socket_t socket) {
    HttpExchange::Intake& intake = *static_cast<HttpExchange::Intake*>(user);
    tcp_info info{};
    socklen_t size = sizeof info;
    int waiting = 0;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
        size >= offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) {
        intake.bytes += info.tcpi_bytes_received;
        if (ioctl(socket, FIONREAD, &waiting) == 0 && waiting > 0) intake.unread = true;
    } else {
        intake.unread = true;
    }
    return close(socket);
}

size_t OnHeader(char* bytes, size_t size, size_t count, void* user) {
    Progress& p = *static_cast<Progress*>(user);
    size_t n = size * count;
    p.lastMove = TickCount();
    size_t length = n;
    while (length > 0 && (bytes[length - 1] == '\n' || bytes[length - 1] == '\r')) --length;
    if (!p.receiver->OnHeaderLine(std::string(bytes, length))) {
        p.refused = true;
        return 0;
    }
    return n;
}

size_t OnWrite(char* bytes, size_t size, size_t count, void* user) {
    Progress& p = *static_cast<Progress*>(user);
    size_t n = size * count;
    p.lastMove = TickCount();
    if (!p.receiver->OnBody(bytes, n)) {
        p.refused = true;
        return 0;
    }
    return n;
}

int OnTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    Progress& p = *static_cast<Progress*>(user);
    if (uploaded > p.uploaded) {
        p.uploaded = uploaded;
        p.lastMove = TickCount();
    }
    return 0;
}

struct Handles {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* resolve = nullptr;
    ~Handles() {
        // Removing the handle can report progress once more; the progress record is gone by then.
        if (easy) gCurl->easy_setopt(easy, CURLOPT_NOPROGRESS, 1L);
        if (multi && easy) gCurl->multi_remove_handle(multi, easy);
        if (easy) gCurl->easy_cleanup(easy);
        if (multi) gCurl->multi_cleanup(multi);
        gCurl->slist_free_all(headers);
        gCurl->slist_free_all(resolve);
    }
};

bool Append(curl_slist*& list, const std::string& line) {
    curl_slist* grown = gCurl->slist_append(list, line.c_str());
    if (!grown) return false;
    list = grown;
    return true;
}

std::string UrlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

void HttpExchange::SetTrustedAuthorities(const std::string& pemFile) {
    std::lock_guard<std::mutex> hold(gAuthoritiesLock);
    gAuthorities = pemFile;
}

HttpExchange::Outcome HttpExchange::Run(const Request& request, const Limits& limits, Receiver& receiver,
                                        const std::atomic<bool>& stop, Intake& intake) {
    if (!GlobalInit()) return Outcome::ConnectFailed;
    QuietPipe quiet;
    if (request.host.empty() || request.port <= 0 || request.port > 65535 ||
        HasControlBytes(request.host, false))
        return Outcome::ConnectFailed;
    if (request.method.empty() || HasControlBytes(request.method, false) || request.target.empty() ||
        HasControlBytes(request.target, false))
        return Outcome::SendFailed;
    for (const std::string& h : request.headers)
        if (HasControlBytes(h, true) || h.find(':') == std::string::npos) return Outcome::SendFailed;

    std::vector<std::string> addresses;
    switch (HostLookup::Find(request.host, addresses, stop, limits.idleMs)) {
        case HostLookup::Result::Found:
            break;
        case HostLookup::Result::Stopped:
            return Outcome::Stopped;
        case HostLookup::Result::NotFound:
        case HostLookup::Result::TimedOut:
            return Outcome::ResolveFailed;
    }

    Handles h;
    h.easy = gCurl->easy_init();
    h.multi = gCurl->multi_init();
    if (!h.easy || !h.multi) return Outcome::ConnectFailed;
    std::string port = std::to_string(request.port);
    bool listed = true;
    // The name's addresses, found above, go to the library as they are; a
    // numeric host needs none.
    if (addresses.size() != 1 || addresses[0] != request.host) {
        std::string resolve = request.host + ":" + port + ":";
        for (size_t i = 0; i < addresses.size(); ++i) resolve += (i ? "," : "") + UrlHost(addresses[i]);
        listed = Append(h.resolve, resolve);
    }
    // The library puts a Host header of the request right after the request
    // line; with its own taken out first, the request's goes where it stands.
    if (NamesHeader(request.headers, "Host")) listed = listed && Append(h.headers, "Host:");
    for (const std::string& line : request.headers) listed = listed && Append(h.headers, line);
    // Headers the library would add of its own, taken out.
    for (const char* name : {"Accept", "Expect", "Content-Type"})
        if (!NamesHeader(request.headers, name)) listed = listed && Append(h.headers, std::string(name) + ":");
    if (!listed) return Outcome::SendFailed;

    std::string url = std::string(request.https ? "https://" : "http://") + UrlHost(request.host) + ":" + port + "/";
    Progress progress{&receiver, TickCount(), limits.receiveBuffer};
    CURL* e = h.easy;
    gCurl->easy_setopt(e, CURLOPT_URL, url.c_str());
    gCurl->easy_setopt(e, CURLOPT_REQUEST_TARGET, request.target.c_str());
    if (h.resolve) gCurl->easy_setopt(e, CURLOPT_RESOLVE, h.resolve);
    gCurl->easy_setopt(e, CURLOPT_HTTPHEADER, h.headers);
    gCurl->easy_setopt(e, CURLOPT_HTTP_VERSION, request.http11 ? CURL_HTTP_VERSION_1_1 : CURL_HTTP_VERSION_1_0);
    gCurl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    gCurl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    gCurl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    gCurl->easy_setopt(e, CURLOPT_PROXY, "");  // no proxy from the environment
    gCurl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    gCurl->easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    gCurl->easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    gCurl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    gCurl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string authorities;
    {
        std::lock_guard<std::mutex> hold(gAuthoritiesLock);
        authorities = gAuthorities;
    }
    if (!authorities.empty()) gCurl->easy_setopt(e, CURLOPT_CAINFO, authorities.c_str());
    gCurl->easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    gCurl->easy_setopt(e, CURLOPT_HEADERDATA, &progress);
    gCurl->easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite);
    gCurl->easy_setopt(e, CURLOPT_WRITEDATA, &progress);
    gCurl->easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    gCurl->easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    gCurl->easy_setopt(e, CURLOPT_XFERINFODATA, &progress);
    gCurl->easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, OnSocket);
    gCurl->easy_setopt(e, CURLOPT_SOCKOPTDATA, &progress);
    // The caller's record outlives the handles, which may close the connection last.
    gCurl->easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
    gCurl->easy_setopt(e, CURLOPT_CLOSESOCKETDATA, &intake);
    if (request.method == "GET" && request.body.empty()) {
        gCurl->easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        if (request.method == "POST")
            gCurl->easy_setopt(e, CURLOPT_POST, 1L);
        else
            gCurl->easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (!request.body.empty() || request.method == "POST") {
            gCurl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            gCurl->easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
        }
    }
    if (gCurl->multi_add_handle(h.multi, e) != CURLM_OK) return Outcome::ConnectFailed;

    uint32_t start = TickCount();
    bool timedOut = false;
    for (;;) {
        int running = 0;
        if (gCurl->multi_perform(h.multi, &running) != CURLM_OK) break;
        if (running == 0) break;
        if (stop) return Outcome::Stopped;
        uint32_t now = TickCount();
        // The library hands the headers over by whole lines: the connection
        // itself tells when its last byte came (a header sent a byte at a
        // time is still coming).
        tcp_info info{};
        socklen_t size = sizeof info;
        if (progress.socket != CURL_SOCKET_BAD &&
            getsockopt(progress.socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
            size >= offsetof(tcp_info, tcpi_last_data_recv) + sizeof info.tcpi_last_data_recv &&
            now - progress.lastMove > info.tcpi_last_data_recv)
            progress.lastMove = now - info.tcpi_last_data_recv;
        if (now - progress.lastMove >= limits.idleMs || now - start >= limits.deadlineMs) {
            timedOut = true;
            break;
        }
        gCurl->multi_poll(h.multi, nullptr, 0, kWaitStepMs, nullptr);
    }
    if (stop) return Outcome::Stopped;

    CURLcode code = CURLE_OPERATION_TIMEDOUT;
    if (!timedOut) {
        int left = 0;
        code = CURLE_RECV_ERROR;
        while (CURLMsg* m = gCurl->multi_info_read(h.multi, &left))
            if (m->msg == CURLMSG_DONE && m->easy_handle == e) code = m->data.result;
    }
    if (code == CURLE_OK) return Outcome::Done;
    if (progress.refused) return Outcome::Refused;
    if (code == CURLE_COULDNT_RESOLVE_HOST) return Outcome::ResolveFailed;
    if (code == CURLE_SEND_ERROR) return Outcome::SendFailed;
    // Otherwise where it stopped tells: before the connection (a secure one
    // included) was ready, while the request went out, or after.
    curl_off_t ready = 0, sent = 0;
    gCurl->easy_getinfo(e, CURLINFO_PRETRANSFER_TIME_T, &ready);
    gCurl->easy_getinfo(e, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (ready == 0) return Outcome::ConnectFailed;
    if (code != CURLE_RECV_ERROR && sent < curl_off_t(request.body.size())) return Outcome::SendFailed;
    return Outcome::ReceiveFailed;
}

}  // namespace Tovi::Platform
