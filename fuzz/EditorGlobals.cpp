// The level editor's settings file ("LevelEditor/globals.dat") on arbitrary bytes, read as the
// editor reads it at its first opening: the values it keeps stay in their ranges, and what it
// writes back reads into another editor and writes again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/PlayFieldState.h"

using namespace Tovi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tovi::QuietBoardHost host;
    // The settings touch no object of the board, which stays empty.
    static const auto board = std::make_unique<Board>(&host);
    GetPlayFieldState().Reset();
    std::string once;
    {
        LevelEditorWidget editor(board.get());
        editor.ReadGlobals(std::string(reinterpret_cast<const char*>(data), size));
        if (editor.gridWidth < 5 || editor.gridWidth > 100 || editor.gridHeight < 5 || editor.gridHeight > 100 ||
            editor.panelCount < 0 || editor.panelCount > 5)
            std::abort();
        once = editor.GlobalsBytes();
    }
    LevelEditorWidget again(board.get());
    again.ReadGlobals(once);
    if (again.GlobalsBytes() != once) std::abort();
    return 0;
}
