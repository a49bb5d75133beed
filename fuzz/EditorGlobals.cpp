// The level editor's settings file ("LevelEditor/globals.dat") on arbitrary bytes, read as the
// editor reads it at its first opening: the values it keeps stay in their ranges, and what it
// writes back reads into another editor and writes again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/platform/Paths.h"

using namespace Tovi;

namespace {

// A fresh editor over the board that has read the settings file as it stands.
std::unique_ptr<LevelEditorWidget> ReadSettings(Board& board) {
    auto editor = std::make_unique<LevelEditorWidget>(&board);
    editor->LoadGlobalsAndBuffers();
    return editor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = FuzzFolder::Make("zubo-editor-globals");
    static BoardHost host;
    Platform::Paths::SetUserDir(folder);
    GetPlayFieldState().Reset();
    auto board = std::make_unique<Board>(&host);
    const std::filesystem::path file = folder / LevelEditorWidget::kGlobalsFile;
    if (!FuzzFolder::Write(file, std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
    std::string once;
    {
        auto editor = ReadSettings(*board);
        if (editor->gridWidth < 5 || editor->gridWidth > 100 || editor->gridHeight < 5 ||
            editor->gridHeight > 100 || editor->panelCount < 0 || editor->panelCount > 5)
            std::abort();
        once = editor->GlobalsBytes();
    }
    if (!FuzzFolder::Write(file, once)) std::abort();
    if (ReadSettings(*board)->GlobalsBytes() != once) std::abort();
    board.reset();
    GetPlayFieldState().Reset();
    return 0;
}
