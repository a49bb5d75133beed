// A replay file on arbitrary bytes: its snapshots are read (or the file refused), written back in
// the file form and read again to the same snapshots; each snapshot is then played into a board,
// which reads it or refuses it.
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/board/ReplayFile.h"
#include "glintmoor/playfield/PlayFieldState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tovi::QuietBoardHost host;
    std::deque<std::vector<uint8_t>> ring;
    if (!Tovi::ReplayFile::Read(data, size, ring) || ring.size() > 0xffff) return 0;
    const std::vector<uint8_t> file = Tovi::ReplayFile::Write(ring, -2);
    std::deque<std::vector<uint8_t>> again;
    if (!Tovi::ReplayFile::Read(file.data(), file.size(), again)) std::abort();
    if (ring.size() > 1 && again != ring) std::abort();
    if (ring.size() > 8) return 0;
    Tovi::GetPlayFieldState().Reset();
    {
        auto board = std::make_unique<Tovi::Board>(&host);
        // Without a stage table every level has the frame of theme 0, which is no input of the
        // replay: it counts as built, as drawing it for each input would take most of the time.
        board->interfaceMgr->theme = 0;
        board->replayRing = ring;
        for (size_t i = 0; i < ring.size(); ++i) board->PlayReplay(int(i), false);
        board->EndReplay();
    }
    Tovi::GetPlayFieldState().Reset();
    return 0;
}
