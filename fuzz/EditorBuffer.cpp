// The level editor's object buffers ("LevelEditor/buffer<n>.dat") on arbitrary bytes, taken as
// the editor takes them at its first opening and pasted onto the board: a damaged buffer pastes
// nothing, and what was pasted, copied to another buffer, pastes and copies again to the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFolder.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/platform/Paths.h"

using namespace Tovi;

namespace {

// The objects of buffer n pasted where they were, then copied to buffer copy; its bytes.
std::vector<uint8_t> PasteAndCopy(LevelEditorWidget& editor, int n, int copy) {
    editor.PasteBuffer(n, false);
    editor.CopyToBuffer(copy);
    editor.DeleteSelection(false, false);
    return editor.buffers[copy];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = FuzzFolder::Make("zubo-editor-buffer");
    static BoardHost host;
    Platform::Paths::SetUserDir(folder);
    GetPlayFieldState().Reset();
    PhysObj::SetNoImageLoad(true);
    auto board = std::make_unique<Board>(&host);
    if (!FuzzFolder::Write(folder / "LevelEditor/buffer3.dat",
                           std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    {
        LevelEditorWidget editor(board.get());
        editor.LoadGlobalsAndBuffers();
        // The clipboard and the mirror buffer, which have no files.
        const std::vector<uint8_t> once = PasteAndCopy(editor, 3, LevelEditorWidget::kClipboard);
        if (!once.empty() && PasteAndCopy(editor, LevelEditorWidget::kClipboard, LevelEditorWidget::kMirror) != once)
            std::abort();
    }
    board.reset();
    GetPlayFieldState().Reset();
    return 0;
}
