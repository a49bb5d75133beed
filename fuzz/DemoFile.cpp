// The demo file reader and the record decoder on arbitrary bytes: a demo that
// reads is replayed record by record, each payload record handed to its own
// operation, until the stream ends or the playback stops.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tovi/core/DemoCommand.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/platform/sdl/MessageBox.h"

namespace {

void Replay(Tovi::ToviAppBase& app) {
    using namespace Tovi;
    for (int step = 0; step < 1000000 && !app.mQuit && !app.DemoStreamExhausted(); ++step) {
        if (!app.ReadDemoTimingBlock()) {
            // On to the update where the pending record is due.
            app.mUpdateCount = int(std::min<int64_t>(app.mLastDemoRecordTime, INT_MAX));
            if (app.mLastDemoRecordTime > INT_MAX) return;
            continue;
        }
        int command = app.mDemoPendingMouse ? -1 : app.mDemoPendingCommand;
        switch (command) {
            case DemoCommand::RegistryRead: {
                char bytes[64];
                uint32_t type = 0, size = sizeof bytes;
                app.RegistryRead("Value", type, bytes, size);
                break;
            }
            case DemoCommand::RegistryWrite:
                app.RegistryWriteInteger("Value", 1);
                break;
            case DemoCommand::FileExists:
                app.FileExists("file");
                break;
            case DemoCommand::FileRead: {
                Buffer b;
                app.ReadBufferFromFile("file", b);
                break;
            }
            case DemoCommand::FileWritten:
                app.WriteBytesToFile("file", "x", 1);
                break;
            case DemoCommand::Sync: {
                std::string s = "live";
                app.SyncDemoString(s);
                break;
            }
            default:
                app.PlayDemoRecords();
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        Tovi::Platform::MessageBox::SetHandler(
            [](const std::string&, const std::string&, Tovi::Platform::MessageBox::Icon,
               Tovi::Platform::MessageBox::Buttons) { return Tovi::Platform::MessageBox::kOk; });
        return true;
    }();
    (void)quiet;
    Tovi::ToviAppBase app;
    app.mRegistryKey = "Fuzz\\Demo";
    std::string error;
    if (!app.ReadDemoBytes(std::string(reinterpret_cast<const char*>(data), size), error)) return 0;
    app.mPlayingDemo = true;
    Replay(app);
    return 0;
}
