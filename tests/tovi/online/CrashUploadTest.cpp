/*
 * Checks the crash report upload from the bytes of the request to the decisions of the progress
 * window. The form is compared as a complete HTTP request, first as a string and then as a
 * loopback server received it. The progress tests make no connection: a fake host hands each
 * transfer its result by id, and time is a number passed to Poll, so long waits cost nothing.
 */
#include "tovi/online/CrashUpload.h"

#include <gtest/gtest.h>

#include "FakeOnlineHost.h"
#include "LoopbackServer.h"
#include "tovi/online/HTTPTransfer.h"
#include "tovi/online/UploadProgress.h"

namespace {

using Tovi::CrashUpload;
using Tovi::HTTPTransfer;
using Tovi::UploadProgress;

// The text spans two lines on purpose: the line break must pass through the multipart body
// unchanged.
CrashUpload::Form SampleForm() {
    CrashUpload::Form form;
    form.product = "Zubo";
    form.version = "0.1.0";
    form.userText = "It froze";
    form.title = "Exception at 0002:0000EF67";
    form.text = "Exception: Access Violation\r\nModule: zubo";
    return form;
}

TEST(CrashUpload, RequestBytesWithoutAndWithAnAttachment) {
    const std::string b = "-----------------------------7d3e1f30eec";  // "--" and the boundary
    const std::string parts =
        b + "\r\nContent-Disposition: form-data; name=\"prod\"\r\n\r\nZubo\r\n" + b +
        "\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\n0.1.0\r\n" + b +
        "\r\nContent-Disposition: form-data; name=\"usertext\"\r\n\r\nIt froze\r\n" + b +
        "\r\nContent-Disposition: form-data; name=\"errortitle\"\r\n\r\nException at 0002:0000EF67\r\n" + b +
        "\r\nContent-Disposition: form-data; name=\"errortext\"\r\n\r\nException: Access "
        "Violation\r\nModule: "
        "zubo\r\n";
    const std::string head =
        "POST /plenum_error.php HTTP/1.1\r\n"
        "Content-Type: multipart/form-data; boundary=---------------------------7d3e1f30eec\r\n"
        "User-Agent: Mozilla/4.0 (compatible; ombrix)\r\n"
        "Host: reports.example\r\n";
    CrashUpload::Form form = SampleForm();
    // The closing boundary has two extra dashes and no line break after it. Content-Length counts
    // from the first boundary to those dashes.
    std::string body = parts + b + "--";
    EXPECT_EQ(
        CrashUpload::BuildRequest("reports.example", form),
        head + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    EXPECT_EQ(body.find("demofile"), std::string::npos);

    form.attach = true;
    // The length is given because the bytes contain a zero; built from the literal alone, the
    // string would end after "DMO".
    form.attachBytes = std::string("DMO\0\x01", 5);
    form.fields = {{"zz", "last"}, {"aa", "first"}};  // the application's fields come first, sorted
    body = b + "\r\nContent-Disposition: form-data; name=\"aa\"\r\n\r\nfirst\r\n" + b +
           "\r\nContent-Disposition: form-data; name=\"zz\"\r\n\r\nlast\r\n" + parts + b +
           "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"ombrix.dmo\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\n" +
           std::string("DMO\0\x01", 5) + "\r\n" + b + "--";
    EXPECT_EQ(
        CrashUpload::BuildRequest("reports.example", form),
        head + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

TEST(CrashUpload, TheServerReceivesTheFormAsBuilt) {
    ZuboTest::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    // The port is part of the host text, so it must turn up in the Host header as well for the two
    // requests to match.
    std::string host = "127.0.0.1:" + std::to_string(server.Port());
    HTTPTransfer upload;
    CrashUpload::Start(upload, host, SampleForm());
    upload.WaitForDone();
    EXPECT_EQ(upload.GetResult(), HTTPTransfer::kDone);
    EXPECT_EQ(server.Request(), CrashUpload::BuildRequest(host, SampleForm()));
}

// A failed transfer makes Poll ask about a retry and puts the transfer back to idle, ready to be
// sent again. Pending, done and aborted transfers keep their result.
TEST(UploadProgress, ResultsDecideTheWindowsNextStep) {
    ZuboTest::FakeOnlineHost host;  // results come from the "recording"
    struct Case {
        int result;
        UploadProgress::Action action;
        int after;  // the transfer's result afterwards
    } cases[] = {
        {HTTPTransfer::kPending, UploadProgress::Action::None, HTTPTransfer::kPending},
        {HTTPTransfer::kDone, UploadProgress::Action::Close, HTTPTransfer::kDone},
        {HTTPTransfer::kAborted, UploadProgress::Action::Close, HTTPTransfer::kAborted},
        {HTTPTransfer::kConnectFailed, UploadProgress::Action::AskRetry, HTTPTransfer::kIdle},
        {HTTPTransfer::kBadStatus, UploadProgress::Action::AskRetry, HTTPTransfer::kIdle},
    };
    for (const Case& c : cases) {
        HTTPTransfer upload;
        upload.SendRaw("reports.example", "POST / HTTP/1.1\r\n\r\n");
        // The answer is filed under the transfer's id, which is read after sending so that it
        // belongs to this request.
        host.answers[upload.Id()] = {c.result, ""};
        UploadProgress progress;
        EXPECT_EQ(progress.Poll(upload, 0), c.action) << c.result;
        EXPECT_EQ(upload.GetResult(), c.after) << c.result;
    }
    UploadProgress progress;
    EXPECT_EQ(progress.Text(), "Please Wait");
    EXPECT_EQ(progress.Tick(), "Please Wait .");
    // One tick has already been made, so eight more give nine dots, the longest text; the tenth
    // tick clears them.
    for (int i = 0; i < 8; ++i) progress.Tick();
    EXPECT_EQ(progress.Text(), "Please Wait . . . . . . . . .");
    EXPECT_EQ(progress.Tick(), "Please Wait");  // ten dots wrap to none
}

// The wait belongs to the UploadProgress object and grows with each retry chosen: 2000, 4000,
// 8000, 16000, then 30000 instead of 32000, and no further. One object therefore serves the whole
// loop.
TEST(UploadProgress, RetriesWaitLongerEachTimeAndStopEndsTheUpload) {
    ZuboTest::FakeOnlineHost host;
    HTTPTransfer upload;
    UploadProgress progress;
    auto fail = [&] {
        upload.SendRaw("reports.example", "POST / HTTP/1.1\r\n\r\n");
        host.answers[upload.Id()] = {HTTPTransfer::kConnectFailed, ""};
    };
    // Each refused try is asked about; the retry starts only after its wait,
    // which doubles up to its longest.
    uint32_t now = 1000;
    const uint32_t waits[] = {2000, 4000, 8000, 16000, 30000, 30000};
    for (uint32_t wait : waits) {
        SCOPED_TRACE(wait);
        fail();
        ASSERT_EQ(progress.Poll(upload, now), UploadProgress::Action::AskRetry);
        progress.RetryChosen(now);
        // Both sides of the limit are tried. In the first round the retry is chosen at 1000, so
        // Poll at 2999 still does nothing and Poll at 3000 starts it.
        EXPECT_EQ(progress.Poll(upload, now + wait - 1), UploadProgress::Action::None);
        EXPECT_EQ(progress.Poll(upload, now + wait), UploadProgress::Action::Retry);
        now += wait;
    }

    // Stopped while it waits for the next try: nothing starts again.
    fail();
    ASSERT_EQ(progress.Poll(upload, now), UploadProgress::Action::AskRetry);
    progress.RetryChosen(now);
    progress.Stop(upload);
    // 60000 is longer than the longest wait, so a retry still pending would have shown itself by
    // now.
    EXPECT_EQ(progress.Poll(upload, now + 60000), UploadProgress::Action::Close);

    // Stopped while a try runs, which then fails on its own: no question.
    UploadProgress running;
    fail();
    // The failure is already waiting when Stop is called, and stopping must win over the question
    // that it would otherwise raise.
    running.Stop(upload);
    EXPECT_EQ(running.Poll(upload, 0), UploadProgress::Action::Close);
}

}  // namespace
