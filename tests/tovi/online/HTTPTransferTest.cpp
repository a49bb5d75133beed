/*
 * Tests a URL fetcher, from plain string work on addresses to whole requests over the loopback and
 * results taken from a demo recording. The loopback tests script a local server with the pieces of
 * an answer, start a transfer, wait for its end with WaitForDone and then compare the result code,
 * the body and the request the server received. Limits and timeouts are set before Get, which
 * returns while the transfer may still be running. Name lookup, trusted authorities and the demo
 * host are program-wide hooks, so a test that replaces one sets it again before it ends.
 */
#include "tovi/online/HTTPTransfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>

#include "LoopbackServer.h"
#include "support/Eventually.h"
#include "support/TempDir.h"
#include "tovi/online/OnlineHost.h"
#include "tovi/platform/HostLookup.h"
#include "tovi/platform/HttpExchange.h"

namespace {

using Tovi::HTTPTransfer;
using ZuboTest::LoopbackServer;

// An address without a scheme leaves the scheme empty and still gets port 80, https gets 443, and
// a written port wins over both. A missing path becomes "/", and a query stays part of the path:
// "host/x?y=1" gives the path "/x?y=1".
TEST(HTTPTransferUrl, ParseUrlSplitsSchemeHostPortAndPath) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"reports.example.com", "", "reports.example.com", 80, "/"},
        {"reports.example.com:8080", "", "reports.example.com", 8080, "/"},
        {"http://h.example/a/b.txt", "http", "h.example", 80, "/a/b.txt"},
        {"http://h.example:81", "http", "h.example", 81, "/"},
        {"host/x?y=1", "", "host", 80, "/x?y=1"},
        {"https://h.example/a", "https", "h.example", 443, "/a"},
        {"https://h.example:8443", "https", "h.example", 8443, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HTTPTransfer::UrlParts p = HTTPTransfer::ParseUrl(c.url);
        EXPECT_EQ(p.scheme, c.scheme);
        EXPECT_EQ(p.host, c.host);
        EXPECT_EQ(p.port, c.port);
        EXPECT_EQ(p.path, c.path);
    }
}

// A plain name replaces what follows the last slash of the base's path, so ".../ads/list.txt" with
// "ad.png" gives ".../ads/ad.png". A leading slash replaces the whole path but keeps scheme and
// host, and a full address ignores the base. A base with no path gets the missing slash.
TEST(HTTPTransferUrl, JoinUrlTable) {
    struct Case {
        const char *base, *relative, *joined;
    } cases[] = {
        {"http://h.example", "ad.png", "http://h.example/ad.png"},
        {"http://h.example/ads/", "ad.png", "http://h.example/ads/ad.png"},
        {"http://h.example/ads/list.txt", "ad.png", "http://h.example/ads/ad.png"},
        {"http://h.example/ads/list.txt", "/top.png", "http://h.example/top.png"},
        {"http://h.example", "/top.png", "http://h.example/top.png"},
        {"http://h.example/ads/", "http://other.example/x", "http://other.example/x"},
        {"https://h.example/ads/list.txt", "/top.png", "https://h.example/top.png"},
        {"https://h.example", "ad.png", "https://h.example/ad.png"},
        {"http://h.example/ads/", "https://other.example/x", "https://other.example/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTTPTransfer::JoinUrl(c.base, c.relative), c.joined) << c.relative;
}

// One scripted answer and what the transfer must make of it. The number in a piece is the
// milliseconds the server waits before sending it, so an answer can be split at awkward places.
// The result is the bare number, which pins the values of the codes and not just their names.
struct AnswerCase {
    const char* name;
    std::vector<LoopbackServer::Piece> answer;
    int result;
    std::string body;
};

TEST(HTTPTransferLoopback, AnswersGiveTheirResultAndBody) {
    // Longer than the 4096 bytes allowed below. It is sent without a length, so the limit can only
    // be noticed while the body is being read, unlike the 999999 case, which announces its size.
    const std::string big(5000, 'x');
    // The binary case gives its string length by hand, 17 + 19 + 2 bytes of header and 3 of body,
    // 41 in all, because a plain literal would end at the zero byte. A redirect is not followed
    // but ends with result 4, and an answer that breaks off ends with 6 and keeps the part of the
    // body that came.
    AnswerCase cases[] = {
        {"length", {{"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello-and-more"}}, 0, "hello"},
        {"close-delimited", {{"HTTP/1.1 200 OK\r\n\r\nall "}, {"until close", 30}}, 0, "all until close"},
        {"chunked",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n"},
          {"5\r\npedia\r\n0\r\n\r\n", 20}},
         0,
         "Wikipedia"},
        {"chunked, lower-case header",
         {{"HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"}},
         0,
         "abc"},
        {"binary body",
         {{std::string("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\na\0b", 41)}},
         0,
         std::string("a\0b", 3)},
        {"slow pieces", {{"HTTP/1.0 200 OK\r\n", 0}, {"Content-Length: 2\r\n\r\n", 60}, {"ok", 60}}, 0, "ok"},
        {"not found", {{"HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"}}, 3, ""},
        {"redirect", {{"HTTP/1.1 301 Moved\r\nLocation: http://elsewhere/\r\n\r\nmoved"}}, 4, ""},
        {"truncated length", {{"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nhalf"}}, 6, "half"},
        {"truncated chunks", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWi"}}, 6, "Wi"},
        {"bad chunk size", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc"}}, 6, ""},
        {"headers cut short", {{"HTTP/1.0 200 OK\r\nContent-Le"}}, 6, ""},
        {"not http", {{"SSH-2.0-OpenSSH\r\n\r\n"}}, 6, ""},
        {"announced length too large", {{"HTTP/1.0 200 OK\r\nContent-Length: 999999\r\n\r\nx"}}, 10, ""},
        {"streamed body too large", {{"HTTP/1.0 200 OK\r\n\r\n" + big}}, 10, ""},
        {"interim answer first",
         {{"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nlate"}},
         0,
         "late"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.answer);
        HTTPTransfer t;
        t.SetMaxBody(4096);
        t.Get(server.Base() + "/dir/file.txt");
        t.WaitForDone();
        EXPECT_EQ(t.GetResult(), c.result);
        // A failed case with an empty expected body makes no claim about the content; a truncated
        // one, such as "half", does.
        if (c.result == 0 || !c.body.empty()) {
            EXPECT_EQ(t.GetContent(), c.body);
        }
        // The request is compared byte for byte. It is HTTP/1.0 even where the answer is HTTP/1.1,
        // and the Host line leaves out the port although the server's port is part of the address.
        EXPECT_EQ(server.Request(),
                  "GET /dir/file.txt HTTP/1.0\r\nUser-Agent: Mozilla/4.0 (compatible; ombrix)\r\n"
                  "Host: 127.0.0.1\r\nConnection: close\r\n\r\n");
    }
}

// What a connection took in of the server is counted, read or not: all of it, as the server counts
// what reached the program, when the answer was read to its end or broke off; where the program
// stopped reading with the server still sending, what it took in and a note that more was coming,
// at most what its receive buffer holds. An error answer's body is read and dropped within its
// allowance, so that its connection ends with nothing coming.
TEST(HTTPTransferLoopback, WhatAConnectionTookInIsCounted) {
    constexpr int kBuffer = 64 << 10;
    // The blank line ends the header, so whatever a case appends is body without an announced
    // length.
    const std::string notFound = "HTTP/1.0 404 Not Found\r\n\r\n";
    struct Case {
        const char* name;
        std::vector<LoopbackServer::Piece> answer;
        int result;
        bool unread;
    } cases[] = {
        {"whole", {{"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello"}}, 0, false},
        {"not found, no body", {{notFound}}, 3, false},
        {"not found, a body within the allowance", {{notFound + std::string(100000, 'n')}}, 3, false},
        {"bad status, a body within the allowance, late",
         {{"HTTP/1.0 500 Oops\r\nContent-Length: 3000\r\n\r\n"}, {std::string(3000, 's'), 30}},
         4,
         false},
        {"not found, a body past the allowance", {{notFound + std::string(3000000, 'n')}}, 3, true},
        {"not found, a length past the allowance",
         {{"HTTP/1.0 404 Not Found\r\nContent-Length: 3000000\r\n\r\n" + std::string(3000000, 'n')}},
         3,
         true},
        {"a body past the limit", {{"HTTP/1.0 200 OK\r\n\r\n" + std::string(3000000, 'b')}}, 10, true},
        {"cut short",
         {{"HTTP/1.0 200 OK\r\nContent-Length: 9000\r\n\r\n" + std::string(5000, 'c')}},
         6,
         false},
        {"dropped unanswered", {}, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.answer);
        HTTPTransfer t;
        t.SetMaxBody(1 << 20);
        // 128 << 10 is 131072 bytes: the error body of 100000 fits and is read to its end, while
        // the ones of 3000000 do not and are left with more coming.
        t.SetMaxErrorBody(128 << 10);
        t.SetReceiveBuffer(kBuffer);
        t.Get(server.Base() + "/f");
        t.WaitForDone();
        EXPECT_EQ(t.GetResult(), c.result);
        if (c.result == HTTPTransfer::kNotFound || c.result == HTTPTransfer::kBadStatus) {
            EXPECT_EQ(t.GetContent(), "");
        }
        // The server counts on its own side, so its totals are compared only once it has finished
        // with the connection; read sooner, they could still grow.
        ASSERT_TRUE(ZuboTest::Eventually([&] { return server.Served() == 1; }));
        EXPECT_EQ(t.LeftUnread(), c.unread);
        if (c.unread) {
            // The slack of twice 65536 bytes, 131072, stands for what had reached the program's
            // side of the connection but was never read.
            EXPECT_LE(server.SentBytes(), t.TakenIn() + 2 * kBuffer);
            EXPECT_GT(t.TakenIn(), 0u);
        } else {
            // The server counts the end of its answer too, as a byte, once the program has seen it.
            EXPECT_LE(t.TakenIn(), server.SentBytes());
            // With the line above, this allows a difference of one byte at most. The first case's
            // answer is 43 bytes long; if the server counts 44, then 43 taken in passes and 42
            // fails.
            EXPECT_GE(t.TakenIn() + 1, server.SentBytes());
        }
    }
}

TEST(HTTPTransferLoopback, ConnectionFailuresHaveTheirCodes) {
    int closedPort;
    {
        // The probe exists to obtain a port number that was in use a moment ago. The block ends
        // its life before the next request, so that nobody listens on that port any more and the
        // connection is refused.
        LoopbackServer probe("");
        closedPort = probe.Port();
        HTTPTransfer t;  // let the probe serve its one connection and go
        t.Get(probe.Base());
        t.WaitForDone();
    }
    HTTPTransfer refused;
    refused.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    refused.WaitForDone();
    EXPECT_EQ(refused.GetResult(), HTTPTransfer::kConnectFailed);

    // This server would give a good answer if it were asked, so a transfer that treated ftp as
    // http would end with kDone and leave a request here.
    LoopbackServer plain("HTTP/1.0 200 OK\r\n\r\nin the clear");
    HTTPTransfer other;  // a scheme that is neither http nor https is never sent as one of them
    other.Get("ftp://127.0.0.1:" + std::to_string(plain.Port()) + "/");
    other.WaitForDone();
    EXPECT_EQ(other.GetResult(), HTTPTransfer::kConnectFailed);
    EXPECT_EQ(plain.Request(), "");

    HTTPTransfer unresolved;
    // The top-level name "invalid" is reserved and never resolves, so the failure comes from the
    // lookup and not from a connection.
    unresolved.Get("http://no-such-host.invalid/x");
    unresolved.WaitForDone();
    EXPECT_EQ(unresolved.GetResult(), HTTPTransfer::kResolveFailed);
}

TEST(HTTPTransferLoopback, AbortEndsAWaitingRequestPromptly) {
    // The second argument keeps the connection open after the last piece. Without a length the
    // body would otherwise end at the close, and the transfer would be done before the abort.
    LoopbackServer server({{"HTTP/1.0 200 OK\r\n\r\npartial"}}, true);
    HTTPTransfer t;
    // The server never sends another byte and no timeout comes within the
    // time a test may run: only the abort can end the wait.
    t.SetIdleTimeout(3600 * 1000);
    t.SetDeadline(3600 * 1000);
    t.Get(server.Base());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the body has begun; the server waits
    // An assertion that stops the test, because an abort after the transfer had already ended
    // would prove nothing.
    ASSERT_EQ(t.GetResult(), HTTPTransfer::kPending);
    t.Abort();
    t.WaitForDone();
    EXPECT_EQ(t.GetResult(), HTTPTransfer::kAborted);
}

TEST(HTTPTransferLoopback, SilentServerEndsWithTheIdleTimeout) {
    LoopbackServer server({{"HTTP/1.0 200 OK\r\n"}}, true);
    HTTPTransfer t;
    // Only the status line comes, then silence, so the wait inside the header runs into these 150
    // ms. The server holds the connection open, which rules out a close as the cause.
    t.SetIdleTimeout(150);
    t.Get(server.Base());
    t.WaitForDone();
    EXPECT_EQ(t.GetResult(), HTTPTransfer::kSocketError);
}

TEST(HTTPTransferLoopback, AHeaderSentAByteAtATimeIsNotIdle) {
    // One header line that takes more than the idle time to come, each byte well within it (a
    // hundredth of it, so that a busy machine's late wake-ups stay within it too).
    std::vector<LoopbackServer::Piece> trickle{{"HTTP/1.0 200 OK\r\nX-Slow: "}};
    // 150 bytes at 20 ms each take about 3000 ms, more than the idle time of 2000 ms set below.
    // The transfer can only succeed if each byte that arrives starts the idle time anew; counting
    // from the start of the line would end it early.
    for (int i = 0; i < 150; ++i) trickle.push_back({"y", 20});
    trickle.push_back({"\r\nContent-Length: 4\r\n\r\nbody"});
    LoopbackServer server(trickle);
    HTTPTransfer t;
    t.SetIdleTimeout(2000);
    t.SetDeadline(3600 * 1000);
    t.Get(server.Base());
    t.WaitForDone();
    EXPECT_EQ(t.GetResult(), HTTPTransfer::kDone);
    EXPECT_EQ(t.GetContent(), "body");
}

TEST(HTTPTransferLoopback, TricklingServerEndsAtTheDeadline) {
    // A byte every 50 ms keeps the idle timeout away for good.
    std::vector<LoopbackServer::Piece> trickle{{"HTTP/1.0 200 OK\r\n\r\n"}};
    // The whole body would take 400 times 50 ms, 20 seconds, while the deadline is 600 ms. Each
    // gap is far below the idle time of 1000 ms, so the deadline alone can end the transfer.
    for (int i = 0; i < 400; ++i) trickle.push_back({"x", 50});
    LoopbackServer server(trickle);
    HTTPTransfer t;
    t.SetIdleTimeout(1000);
    t.SetDeadline(600);
    t.Get(server.Base());
    t.WaitForDone();
    EXPECT_EQ(t.GetResult(), HTTPTransfer::kSocketError);
    // A full body of 400 bytes would mean that the transfer ran on to the server's close.
    EXPECT_LT(t.GetContent().size(), 400u);
}

// A name lookup that hangs until the test lets it go, as a lookup does while
// the name server does not answer. The lookups left hanging outlive the test
// that started them, so what they wait on is shared with them.
class StalledLookup {
public:
    StalledLookup() {
        // The resolver holds its own shared pointer to the state instead of the object's address,
        // so a lookup that wakes after the object is gone still has a valid lock and flag. The
        // member's initializer has run before this body, so the pointer is already set here.
        Tovi::Platform::HostLookup::SetResolver([state = mState](const std::string&) {
            std::unique_lock<std::mutex> hold(state->lock);
            ++state->started;
            // Wakes WaitStarted; the same condition variable serves both directions, which is why
            // both waits test a predicate.
            state->changed.notify_all();
            state->changed.wait(hold, [&] { return state->released; });
            return std::vector<std::string>{"127.0.0.1"};
        });
    }
    // Lets the hanging lookups go before the resolver is taken out. Calling Release a second time
    // is harmless, since the flag is only ever set to true.
    ~StalledLookup() {
        Release();
        Tovi::Platform::HostLookup::SetResolver(nullptr);
    }
    // The count runs over the object's whole life, not since the last call. After 30 seconds it
    // returns even if the count was not reached, so a broken lookup fails the test instead of
    // hanging it.
    void WaitStarted(int count) {
        std::unique_lock<std::mutex> hold(mState->lock);
        mState->changed.wait_for(hold, std::chrono::seconds(30), [&] { return mState->started >= count; });
    }
    void Release() {
        std::lock_guard<std::mutex> hold(mState->lock);
        mState->released = true;
        mState->changed.notify_all();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        int started = 0;
        bool released = false;
    };
    std::shared_ptr<State> mState = std::make_shared<State>();
};

TEST(HTTPTransferLoopback, HostNamesAreLookedUpAndNamedInTheRequest) {
    LoopbackServer server("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
    std::vector<std::string> asked;
    // The resolver writes to a local vector by reference, so it must be taken out before the test
    // returns. The vector is read only after WaitForDone, when the lookup has been made.
    Tovi::Platform::HostLookup::SetResolver([&](const std::string& host) {
        asked.push_back(host);
        return std::vector<std::string>{"127.0.0.1"};
    });
    HTTPTransfer t;
    t.Get("http://ads.example:" + std::to_string(server.Port()) + "/list.txt");
    t.WaitForDone();
    Tovi::Platform::HostLookup::SetResolver(nullptr);
    EXPECT_EQ(t.GetResult(), HTTPTransfer::kDone);
    EXPECT_EQ(t.GetContent(), "ok");
    // One entry shows that the name was looked up once, and without its port.
    EXPECT_EQ(asked, std::vector<std::string>{"ads.example"});
    EXPECT_EQ(server.Request(),
              "GET /list.txt HTTP/1.0\r\nUser-Agent: Mozilla/4.0 (compatible; ombrix)\r\n"
              "Host: ads.example\r\nConnection: close\r\n\r\n");
}

TEST(HTTPTransferLoopback, StalledNameLookupIsLeftOnAbortAndAfterTheIdleTime) {
    StalledLookup lookup;
    {
        HTTPTransfer t;
        t.Get("http://stalled.example/x");
        lookup.WaitStarted(1);
        EXPECT_EQ(t.GetResult(), HTTPTransfer::kPending);
        t.Abort();
        t.WaitForDone();  // returns while the lookup still hangs
        EXPECT_EQ(t.GetResult(), HTTPTransfer::kAborted);

        // The same transfer goes on after an abort. Its second lookup hangs too, and running out
        // of the 200 ms there counts as kResolveFailed, not as the kSocketError of a server that
        // falls silent.
        t.SetIdleTimeout(200);
        t.Get("http://stalled.example/y");
        t.WaitForDone();
        EXPECT_EQ(t.GetResult(), HTTPTransfer::kResolveFailed);

        t.Get("http://stalled.example/z");
        // Three lookups have started by now: the aborted one, the one that timed out and this one.
        // Waiting for it makes sure that the destructor meets a lookup that is really under way.
        lookup.WaitStarted(3);
    }  // the transfer goes (as at shut-down) with its lookup still hanging
    lookup.Release();
}

TEST(HTTPTransferLoopback, ResetMakesTheTransferIdleAndReusable) {
    LoopbackServer first({{"HTTP/1.0 200 OK\r\n\r\nslow"}}, true);
    HTTPTransfer t;
    t.Get(first.Base());
    // Reset is called with the request possibly still running and the server holding the
    // connection open. Afterwards neither a late result nor any of "slow" may show, and the same
    // object must serve a new request.
    t.Reset();
    EXPECT_EQ(t.GetResult(), HTTPTransfer::kIdle);
    EXPECT_EQ(t.GetContent(), "");

    LoopbackServer second("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi");
    t.Get(second.Base());
    t.WaitForDone();
    EXPECT_EQ(t.GetResult(), 0);
    EXPECT_EQ(t.GetContent(), "hi");
}

TEST(HTTPTransferLoopback, SendRawSendsTheRequestAsItIs) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    std::string request = "POST /x HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nabc";
    HTTPTransfer t;
    // The address carries no scheme, only host and port. Nothing may be added to the request,
    // neither the User-Agent nor the Connection line that Get sends.
    t.SendRaw("127.0.0.1:" + std::to_string(server.Port()), request);
    t.WaitForDone();
    EXPECT_EQ(t.GetResult(), 0);
    EXPECT_EQ(server.Request(), request);
}

// An HTTPS server with a certificate made for the test (tls_server.py).
class TlsServer {
public:
    // Makes a key and a self-signed certificate, starts the server and reads its port from the
    // first line it prints. That read blocks until the line comes, so the port is known when the
    // constructor returns. If a step fails, the port stays 0, which the caller must check.
    TlsServer(const ZuboTest::TempDir& dir, const std::string& body, int connections) {
        mCert = (dir / "cert.pem").string();
        std::string key = (dir / "key.pem").string();
        std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                           "-subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
                           key + "' -out '" + mCert + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        std::string serve = std::string("python3 '") + ZUBO_TLS_SERVER + "' '" + mCert + "' '" + key + "' '" +
                            body + "' " + std::to_string(connections);
        mServer = popen(serve.c_str(), "r");
        char line[32] = {};
        if (mServer && std::fgets(line, sizeof line, mServer)) mPort = std::atoi(line);
    }
    // pclose waits for the process to end, so a test must make as many connections as it
    // announced, or this blocks.
    ~TlsServer() {
        if (mServer) pclose(mServer);  // it ends after its connections
    }
    int Port() const { return mPort; }
    const std::string& Certificate() const { return mCert; }

private:
    std::string mCert;
    FILE* mServer = nullptr;
    int mPort = 0;
};

TEST(HTTPTransferLoopback, HttpsChecksTheServersCertificate) {
    ZuboTest::TempDir dir;
    // Two connections: the one that is refused for its certificate and the one that is accepted.
    TlsServer server(dir, "secret", 2);
    ASSERT_NE(server.Port(), 0) << "openssl and python3 make the test's server";
    std::string url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/news.txt";

    HTTPTransfer untrusted;  // the system's authorities know nothing of it
    untrusted.Get(url);
    untrusted.WaitForDone();
    EXPECT_EQ(untrusted.GetResult(), HTTPTransfer::kConnectFailed);
    EXPECT_EQ(untrusted.GetContent(), "");

    // The certificate is self-signed, so it serves as its own authority. Everything else matches
    // the first attempt, which leaves trust as the only difference between the two results.
    Tovi::Platform::HttpExchange::SetTrustedAuthorities(server.Certificate());
    HTTPTransfer trusted;
    trusted.Get(url);
    trusted.WaitForDone();
    Tovi::Platform::HttpExchange::SetTrustedAuthorities("");
    EXPECT_EQ(trusted.GetResult(), HTTPTransfer::kDone);
    EXPECT_EQ(trusted.GetContent(), "secret");
}

// The demo side of the application: records taken in order, as the
// recorder hands them out.
class FakeDemoHost : public Tovi::OnlineHost {
public:
    struct Record {
        int32_t id;
        int result;
        std::string content;
    };
    bool playing = false, recording = false;
    // Stands for the moment in the playback when the next record's turn has come; until then no
    // record is handed out.
    bool due = false;
    std::deque<Record> records;

    bool IsPlayingDemo() const override { return playing; }
    bool IsRecordingDemo() const override { return recording; }
    bool TakeHttpResult(int32_t id, int& result, std::string& content) override {
        // Only the front record can be taken. A record of another transfer blocks those behind it,
        // which keeps results in the order in which they were recorded.
        if (!due || records.empty() || records.front().id != id) return false;
        result = records.front().result;
        content = records.front().content;
        records.pop_front();
        return true;
    }
    void RecordHttpResult(int32_t id, int result, const std::string& content) override {
        records.push_back({id, result, content});
    }
    // The file, random number and browser calls are there only because the interface demands them;
    // they report failure or nothing.
    bool FileExists(const std::string&) override { return false; }
    bool ReadFile(const std::string&, std::string&) override { return false; }
    bool WriteFile(const std::string&, const std::string&) override { return false; }
    std::vector<std::pair<std::string, uint64_t>> PlayerFiles(const std::string&) override { return {}; }
    bool EraseFile(const std::string&) override { return false; }
    uint32_t RandomNumber() override { return 0; }
    bool OpenUrl(const std::string&) override { return false; }
};

// Installs the host for one scope without owning it. It must be declared after the host, so that
// it is destroyed first and no pointer to a dead host stays behind.
struct HostScope {
    explicit HostScope(Tovi::OnlineHost* h) { Tovi::OnlineHost::Set(h); }
    ~HostScope() { Tovi::OnlineHost::Set(nullptr); }
};

TEST(HTTPTransferDemo, RecordingStoresEachResultChangeWithItsBody) {
    FakeDemoHost host;
    host.recording = true;
    HostScope scope(&host);
    // The answer waits a second, so that the first look finds the transfer still pending.
    LoopbackServer server(
        std::vector<LoopbackServer::Piece>{{"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nnews", 1000}});
    HTTPTransfer t;
    t.Get(server.Base());
    // Asking for the result is what makes the record. This first look stores kPending with an
    // empty body, the one after the wait stores 0 with "news", and the repeated one adds nothing,
    // which leaves two records.
    EXPECT_EQ(t.GetResult(), HTTPTransfer::kPending);
    t.WaitForDone();
    EXPECT_EQ(t.GetResult(), 0);
    EXPECT_EQ(t.GetResult(), 0);  // no change, no record
    ASSERT_EQ(host.records.size(), 2u);
    EXPECT_EQ(host.records[0].id, t.Id());
    EXPECT_EQ(host.records[0].result, HTTPTransfer::kPending);
    EXPECT_EQ(host.records[0].content, "");
    EXPECT_EQ(host.records[1].result, 0);
    EXPECT_EQ(host.records[1].content, "news");
}

TEST(HTTPTransferDemo, PlaybackTakesOnlyItsOwnRecordWhenDueAndNeverConnects) {
    FakeDemoHost host;
    host.playing = true;
    HostScope scope(&host);
    HTTPTransfer t;
    t.Get("http://127.0.0.1:1/never");  // nothing listens there: a connect would fail
    // Another transfer's record goes in first, so that the own one is present but out of reach
    // until the front is removed.
    host.records.push_back({t.Id() + 100, 0, "other's"});
    host.records.push_back({t.Id(), 0, "recorded"});
    EXPECT_EQ(t.GetResult(), HTTPTransfer::kPending);  // not due yet
    host.due = true;
    EXPECT_EQ(t.GetResult(), HTTPTransfer::kPending);  // another transfer's record is first
    EXPECT_EQ(t.GetContent(), "");
    // Plays the part of the other transfer taking its record; only now does the own one stand at
    // the front.
    host.records.pop_front();
    EXPECT_EQ(t.GetResult(), 0);
    EXPECT_EQ(t.GetContent(), "recorded");
}

// Records are matched to transfers by id, so recording and playback must use up ids alike. Reset
// moves the id by one and Get by two more: starting from 7, it is 8 and then 10.
TEST(HTTPTransferDemo, EveryRequestTakesTwoIds) {
    HTTPTransfer t;
    int32_t before = t.Id();
    t.Reset();
    EXPECT_EQ(t.Id(), before + 1);
    FakeDemoHost host;
    // Playback keeps Get from connecting, yet the ids advance all the same.
    host.playing = true;  // no connection
    HostScope scope(&host);
    t.Get("http://127.0.0.1:1/");
    EXPECT_EQ(t.Id(), before + 3);
}

}  // namespace
