// The character table reader on arbitrary text, its include file as DataFileParser serves it, and
// three small figure images. A read either fails into the single fallback character or gives
// records whose frames lie inside their images; the figure then animates, and the characters
// block of the board state reads back what it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DataTableFuzz.h"
#include "glintmoor/board/CharacterMgr.h"
#include "tovi/core/DataWriter.h"
#include "tovi/core/SyncStream.h"
#include "tovi/graphics/MemoryImage.h"

namespace {

// "characters/a": 8 x 24, three frames with a 3 x 2 socket each in "characters/amask" and a
// pupil mask "characters/amask2"; "characters/p": a 3 x 3 pupil.
std::unique_ptr<Tovi::MemoryImage> FigureImage(const std::string& name, uint32_t) {
    int w = 0, h = 0;
    bool socket = false;
    if (name == "characters/a") {
        w = 8, h = 24;
    } else if (name == "characters/amask" || name == "characters/amask2") {
        w = 8, h = 24, socket = true;
    } else if (name == "characters/p") {
        w = h = 3;
    } else {
        return nullptr;
    }
    auto image = std::make_unique<Tovi::MemoryImage>();
    image->SetSize(w, h);
    uint32_t* p = image->GetPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[y * w + x] = socket && x >= 2 && x <= 4 && y % 8 >= 3 && y % 8 <= 4 ? 0x20000000u : 0xFF808080u;
    return image;
}

bool Inside(const Tovi::Rect& r, int w, int h) {
    return r.mX >= 0 && r.mY >= 0 && r.mWidth >= 0 && r.mHeight >= 0 && r.mX + r.mWidth <= w &&
           r.mY + r.mHeight <= h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    const FuzzData::MemoryFiles files(data, size, "characters/characters.cfg");
    CharacterMgr mgr(FigureImage);
    mgr.SetFileReader([&](const std::string& path, std::string& out) { return files.Read(path, out); });
    int reports = 0;
    mgr.SetErrorReport([&](const std::string&) { ++reports; });
    mgr.LoadCharacters();
    const std::string error = mgr.ParseCharacters(CharacterMgr::kTablePath);
    if (!error.empty()) {
        if (error.rfind("Character error: ", 0) != 0 || reports != 2) std::abort();
        if (mgr.Count() != 1 || !mgr.GetRecord(0)->frames.empty()) std::abort();
    } else if (reports != 0) {
        std::abort();
    }
    for (const CharacterRecord& record : mgr.characters) {
        for (const CharacterFrame& f : record.frames) {
            if (!f.image || !f.composite || !f.pupilMask) std::abort();
            if (!Inside(f.sourceRect, f.image->GetWidth(), f.image->GetHeight())) std::abort();
            if (!Inside(f.compositeRect, f.composite->GetWidth(), f.composite->GetHeight())) std::abort();
            if (!Inside(f.pupilMaskRect, f.pupilMask->GetWidth(), f.pupilMask->GetHeight())) std::abort();
        }
    }
    if (mgr.current < 0 || (mgr.Count() > 0 && mgr.current >= mgr.Count())) std::abort();
    (void)mgr.GetTip(mgr.Count() - 1, int(size));

    // Look around, turn and settle every character.
    for (int c = 0; c < mgr.Count(); ++c) {
        mgr.SelectCharacter(c);
        for (int step = 0; step < 60; ++step) {
            mgr.lookAt = {float(step % 3 == 0 ? -500 : 900), float(step * 7 % 200)};
            mgr.lookInside = step % 5 == 0;
            mgr.AnimationTick();
        }
        mgr.PauseStep();
    }

    SyncStream writer;
    writer.SetVersion(53);
    DataWriter& out = writer.WriteToMemory(64);
    mgr.Sync(writer);
    const std::vector<uint8_t> bytes(out.Data(), out.Data() + out.Size());
    const int saved = mgr.current;
    mgr.current = 0;
    SyncStream reader;
    reader.SetVersion(53);
    reader.ReadFromMemory(bytes.data(), bytes.size());
    mgr.Sync(reader);
    if (mgr.current != saved) std::abort();
    return 0;
}
