// The level editor's object buffers ("LevelEditor/buffer<n>.dat") on arbitrary bytes, taken as
// the editor takes them at its first opening and pasted onto the board: a damaged buffer pastes
// nothing, and what was pasted, copied to another buffer, pastes and copies again to the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"

using namespace Tovi;

namespace {

// The objects of buffer n pasted where they were, then copied to buffer copy and taken away
// again; the copy's bytes.
std::vector<uint8_t> PasteAndCopy(LevelEditorWidget& editor, int n, int copy) {
    editor.PasteBuffer(n, false);
    editor.CopyToBuffer(copy);
    editor.DeleteSelection(false, false);
    return editor.buffers[copy];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tovi::QuietBoardHost host;
    GetPlayFieldState().Reset();
    PhysObj::SetNoImageLoad(true);
    auto board = std::make_unique<Board>(&host);
    {
        LevelEditorWidget editor(board.get());
        if (!editor.TakeBufferFile(3, std::string(reinterpret_cast<const char*>(data), size))) return 0;
        // The clipboard and the mirror buffer, which have no files.
        const std::vector<uint8_t> once = PasteAndCopy(editor, 3, LevelEditorWidget::kClipboard);
        if (!once.empty() &&
            PasteAndCopy(editor, LevelEditorWidget::kClipboard, LevelEditorWidget::kMirror) != once)
            std::abort();
    }
    board.reset();
    GetPlayFieldState().Reset();
    return 0;
}
