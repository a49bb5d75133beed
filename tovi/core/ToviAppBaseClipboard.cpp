// The clipboard of the application: text in, text out, and the demo stream
// in between so that a replay pastes what the recorded run pasted.
#include "tovi/core/ToviAppBase.h"
#include "tovi/platform/Clipboard.h"

namespace Tovi {

void ToviAppBase::CopyToClipboard(const std::string& text) {
    if (mPlayingDemo) return;
    Platform::Clipboard::SetText(text);
}

std::string ToviAppBase::ReadClipboard() {
    std::string text;
    if (!mPlayingDemo) text = Platform::Clipboard::GetText();
    SyncDemoString(text);
    return text;
}

} // namespace Tovi
