#include "tovi/online/HttpAnswer.h"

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

// A decimal number that fills the text; -1 when it is not one or passes limit.
int64_t ParseDecimal(std::string_view s, int64_t limit) {
    if (s.empty()) return -1;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
        if (v > limit) return -1;
    }
    return v;
}

}  // namespace

HttpAnswer::State HttpAnswer::HeaderLine(const std::string& line) {
    if (mState != State::Reading) return mState;
    mHeaderBytes += line.size() + 2;
    if (mHeaderBytes > kMaxHeaderBytes) return mState = State::Broken;
    if (mHeadersDone) return mState;  // trailers after a chunked body: counted, not used
    if (!mStatusSeen) {
        // "HTTP/1.x NNN reason"
        int64_t status = line.size() >= 12 && line[8] == ' ' && StartsWithNoCase(line, "HTTP/1.")
                             ? ParseDecimal(std::string_view(line).substr(9, 3), 999)
                             : -1;
        if (status < 100 || (line.size() > 12 && line[12] != ' ')) return mState = State::Broken;
        mStatus = int(status);
        mStatusSeen = true;
        if (mStatus == 404)
            mError = State::NotFound;
        else if (mStatus >= 200 && mStatus != 200)
            mError = State::Refused;
        if (IsError() && mMaxErrorBody == 0) mState = mError;
        return mState;
    }
    if (line.empty()) {
        // An interim answer (100 Continue) ends here; the real one follows.
        if (mStatus < 200)
            mStatusSeen = false;
        else
            mHeadersDone = true;
        return mState;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) return mState;  // not a header: ignored
    std::string_view name = Trim(std::string_view(line).substr(0, colon));
    std::string_view value = Trim(std::string_view(line).substr(colon + 1));
    if (name.size() == 17 && StartsWithNoCase(name, "Transfer-Encoding")) {
        // A chunked body ends with its last chunk, whatever length is stated.
        mChunked = !(value.size() == 8 && StartsWithNoCase(value, "identity"));
    } else if (name.size() == 14 && StartsWithNoCase(name, "Content-Length")) {
        int64_t n = ParseDecimal(value, int64_t(1) << 40);
        if (n < 0) return mState = State::Broken;
        mContentLength = n;
        // An error answer's body longer than its allowance is given up unread.
        if (IsError() && uint64_t(n) > mMaxErrorBody) return mState = mError;
        // Refused before it is read when it would not fit.
        if (uint64_t(n) > mMaxBody) {
            mTooLarge = true;
            return mState = State::Broken;
        }
        mHasLength = true;
    }
    return mState;
}

HttpAnswer::State HttpAnswer::BodyBytes(const char* bytes, size_t count) {
    if (mState != State::Reading) return mState;
    if (!mHeadersDone) return mState = State::Broken;
    if (IsError()) {
        mErrorBodyBytes += count;
        if (mErrorBodyBytes > mMaxErrorBody) mState = mError;
        return mState;
    }
    if (mBody.size() + count > mMaxBody) {
        mTooLarge = true;
        return mState = State::Broken;
    }
    mBody.append(bytes, count);
    return mState;
}

HttpAnswer::State HttpAnswer::Finish() {
    if (mState != State::Reading) return mState;
    if (IsError()) return mState = mError;
    bool whole = mHeadersDone && (mChunked || !mHasLength || int64_t(mBody.size()) == mContentLength);
    return mState = whole ? State::Done : State::Broken;
}

}  // namespace Tovi
