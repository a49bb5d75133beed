// The high-score file reader on arbitrary bytes: whatever lists it keeps (a damaged file keeps
// what came before the fault) hold at most ten entries and write and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "glintmoor/playfield/HighScoreMgr.h"
#include "tovi/core/SyncStream.h"

static std::string Write(Tovi::HighScoreMgr& m) {
    Tovi::SyncStream s;
    Tovi::DataWriter& w = s.WriteToMemory(32);
    m.Sync(s);
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

static bool Read(const void* data, size_t size, Tovi::HighScoreMgr& m) {
    Tovi::SyncStream s;
    s.ReadFromMemory(data, size);
    try {
        m.Sync(s);
        return true;
    } catch (const Tovi::DataReaderException&) {
        return false;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tovi::HighScoreMgr m;
    Read(data, size, m);
    std::string once = Write(m);
    Tovi::HighScoreMgr again;
    if (!Read(once.data(), once.size(), again) || Write(again) != once) std::abort();
    // Asking for a list and submitting to it work on whatever was read (insert unset: no file).
    (void)m.SubmitScore("a", "n", 1000, false, false);
    if (Tovi::HighScoreMgr::List* list = m.GetScores("a"); !list || list->size() > 10) std::abort();
    return 0;
}
