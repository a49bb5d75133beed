#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace Tovi {

// Reads an HTTP/1.x answer as its bytes arrive: the status line and headers
// one line at a time, then a body of known length, a chunked body, or a body
// that runs until the server closes. Everything it reads is bounded: header
// bytes and the body each have a limit, and an answer that passes one is
// refused. Header names are matched ignoring case.
class HttpAnswer {
public:
    enum class State {
        Reading,   // more bytes are wanted
        Done,      // the body is complete
        NotFound,  // status 404; the body is not read
        Refused,   // a status other than 200 and 404; the body is not read
        Broken,    // malformed, cut short, or larger than allowed
    };

    static constexpr size_t kMaxHeaderBytes = 64 * 1024;

    explicit HttpAnswer(size_t maxBody = 16u << 20) : mMaxBody(maxBody) {}

    // Takes the next bytes received and reads as far as they go.
    State Feed(const char* bytes, size_t count);
    // The server closed the connection: a body without a length ends here;
    // anything unfinished is Broken.
    State Close();

    State GetState() const { return mState; }
    // The body so far (chunk sizes left out), NUL bytes included.
    const std::string& Body() const { return mBody; }
    // The last Content-Length header's value, 0 without one.
    int64_t ContentLength() const { return mContentLength; }
    int Status() const { return mStatus; }

private:
    // Reads what the buffered bytes allow; false when more are needed.
    bool Step();
    bool HeaderLine(const std::string& line);
    bool TakeLine(std::string& line);
    void AppendBody(size_t n);

    size_t mMaxBody;
    State mState = State::Reading;
    std::string mPending;  // received and not yet read
    std::string mBody;
    bool mHeadersDone = false, mStatusSeen = false, mChunked = false, mHasLength = false;
    bool mChunkTrailer = false;  // the CRLF after a chunk's data is due
    bool mLastChunk = false;     // the 0 chunk came: trailers follow
    int64_t mLength = 0, mContentLength = 0, mChunkLeft = 0;
    int mStatus = 0;
    size_t mHeaderBytes = 0;
};

}  // namespace Tovi
