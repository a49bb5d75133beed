#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace Tovi {

// Judges an HTTP/1.x answer as the connection hands it over: its header
// lines one at a time (the status line first, interim 1xx answers skipped,
// the empty line ending the headers), then the body's bytes with any chunk
// framing already taken off. Everything it keeps is bounded: header bytes and
// the body each have a limit, and an answer that passes one is refused.
// Header names are matched ignoring case. The body of an error answer is
// never kept: it is given up at the status line, or, with an allowance for
// it, read and dropped to its end as long as it stays within the allowance.
class HttpAnswer {
public:
    enum class State {
        Reading,   // more is wanted
        Done,      // the body is complete
        NotFound,  // status 404; the body is not kept
        Refused,   // a status other than 200 and 404; the body is not kept
        Broken,    // malformed, cut short, or larger than allowed
    };

    static constexpr size_t kMaxHeaderBytes = 64 * 1024;

    explicit HttpAnswer(size_t maxBody = 16u << 20, size_t maxErrorBody = 0)
        : mMaxBody(maxBody), mMaxErrorBody(maxErrorBody) {}

    // One header line, without its line end.
    State HeaderLine(const std::string& line);
    // The next bytes of the body.
    State BodyBytes(const char* bytes, size_t count);
    // The connection delivered the whole answer: complete unless the headers
    // never ended or a stated length was not reached; an error answer is its
    // error however it ended.
    State Finish();
    // The status is an error (NotFound or Refused, whether or not its body is still being read).
    bool IsError() const { return mError != State::Reading; }

    State GetState() const { return mState; }
    // The body so far, NUL bytes included.
    const std::string& Body() const { return mBody; }
    // The last Content-Length header's value, 0 without one (also when it was too large).
    int64_t ContentLength() const { return mContentLength; }
    // Refused for its size: the stated length or the body passed the limit.
    bool TooLarge() const { return mTooLarge; }
    int Status() const { return mStatus; }

private:
    size_t mMaxBody, mMaxErrorBody;
    State mState = State::Reading;
    State mError = State::Reading;  // NotFound or Refused once the status says so
    size_t mErrorBodyBytes = 0;
    std::string mBody;
    bool mStatusSeen = false, mHeadersDone = false, mHasLength = false, mChunked = false, mTooLarge = false;
    int64_t mContentLength = 0;
    int mStatus = 0;
    size_t mHeaderBytes = 0;
};

}  // namespace Tovi
