#include "tovi/online/HttpAnswer.h"

#include <algorithm>
#include <string_view>

#include "tovi/core/TextUtil.h"

namespace Tovi {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           StartsWithIgnoringCase(std::string(text), std::string(prefix), int(prefix.size()));
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal (or, with hex, hexadecimal) number that fills the text; -1 when it
// is not one or passes limit.
int64_t ParseNumber(std::string_view s, bool hex, int64_t limit) {
    if (s.empty()) return -1;
    int64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        v = v * (hex ? 16 : 10) + d;
        if (v > limit) return -1;
    }
    return v;
}

}  // namespace

HttpAnswer::State HttpAnswer::Feed(const char* bytes, size_t count) {
    if (mState != State::Reading) return mState;
    mPending.append(bytes, count);
    while (mState == State::Reading && Step()) {
    }
    return mState;
}

HttpAnswer::State HttpAnswer::Close() {
    if (mState != State::Reading) return mState;
    while (mState == State::Reading && Step()) {
    }
    if (mState != State::Reading) return mState;
    // Only a body without length or chunks may end with the connection.
    mState = mHeadersDone && !mChunked && !mHasLength ? State::Done : State::Broken;
    return mState;
}

bool HttpAnswer::TakeLine(std::string& line) {
    size_t end = mPending.find("\r\n");
    if (end == std::string::npos) {
        if (mPending.size() > kMaxHeaderBytes) mState = State::Broken;
        return false;
    }
    mHeaderBytes += end + 2;
    if (mHeaderBytes > kMaxHeaderBytes) {
        mState = State::Broken;
        return false;
    }
    line.assign(mPending, 0, end);
    mPending.erase(0, end + 2);
    return true;
}

void HttpAnswer::AppendBody(size_t n) {
    if (mBody.size() + n > mMaxBody) {
        mState = State::Broken;
        return;
    }
    mBody.append(mPending, 0, n);
    mPending.erase(0, n);
}

bool HttpAnswer::HeaderLine(const std::string& line) {
    if (!mStatusSeen) {
        // "HTTP/1.x NNN reason"
        if (!StartsWithNoCase(line, "HTTP/1.") || line.size() < 12 || line[8] != ' ') {
            mState = State::Broken;
            return false;
        }
        mStatusSeen = true;
        mStatus = int(ParseNumber(std::string_view(line).substr(9, 3), false, 999));
        if (mStatus == 404)
            mState = State::NotFound;
        else if (mStatus != 200)
            mState = State::Refused;
        return mState == State::Reading;
    }
    if (line.empty()) {
        mHeadersDone = true;
        return true;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) return true;  // not a header: ignored
    std::string_view name = Trim(std::string_view(line).substr(0, colon));
    std::string_view value = Trim(std::string_view(line).substr(colon + 1));
    if (name.size() == 17 && StartsWithNoCase(name, "Transfer-Encoding")) {
        mChunked = !(value.size() == 8 && StartsWithNoCase(value, "identity"));
    } else if (name.size() == 14 && StartsWithNoCase(name, "Content-Length")) {
        int64_t n = ParseNumber(value, false, int64_t(1) << 40);
        if (n < 0) {
            mState = State::Broken;
            return false;
        }
        if (size_t(n) > mMaxBody) {
            mState = State::Broken;  // refused before it is read
            return false;
        }
        mLength = mContentLength = n;
        mHasLength = true;
    }
    return true;
}

bool HttpAnswer::Step() {
    if (!mHeadersDone) {
        std::string line;
        if (!TakeLine(line)) return false;
        return HeaderLine(line);
    }
    if (mChunked) {
        if (mLastChunk) {
            // Trailer lines up to an empty one end the body.
            std::string line;
            if (!TakeLine(line)) return false;
            if (line.empty()) mState = State::Done;
            return true;
        }
        if (mChunkTrailer) {
            if (mPending.size() < 2) return false;
            if (mPending.compare(0, 2, "\r\n") != 0) {
                mState = State::Broken;
                return false;
            }
            mPending.erase(0, 2);
            mChunkTrailer = false;
            return true;
        }
        if (mChunkLeft == 0) {
            std::string line;
            if (!TakeLine(line)) return false;
            std::string_view size = Trim(std::string_view(line).substr(0, line.find(';')));
            int64_t n = ParseNumber(size, true, int64_t(mMaxBody));
            if (n < 0) {
                mState = State::Broken;
                return false;
            }
            if (n == 0) {
                mLastChunk = true;
                return true;
            }
            mChunkLeft = n;
        }
        size_t n = size_t(std::min<int64_t>(mChunkLeft, int64_t(mPending.size())));
        if (n == 0) return false;
        AppendBody(n);
        mChunkLeft -= int64_t(n);
        if (mChunkLeft == 0) mChunkTrailer = true;
        return mState == State::Reading;
    }
    if (!mHasLength) {
        if (mPending.empty()) return false;
        AppendBody(mPending.size());
        return false;
    }
    if (mLength == 0) {
        mState = State::Done;
        return false;
    }
    size_t n = size_t(std::min<int64_t>(mLength, int64_t(mPending.size())));
    if (n == 0) return false;
    AppendBody(n);
    mLength -= int64_t(n);
    if (mLength == 0 && mState == State::Reading) mState = State::Done;
    return mState == State::Reading;
}

}  // namespace Tovi
