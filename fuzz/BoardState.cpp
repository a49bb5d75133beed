// A board state (a saved game's whole file) on arbitrary bytes: it is read into a new board or
// refused with DataReaderException, and a state read is written back, read into another board and
// written again to the same bytes.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/playfield/PlayFieldState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tovi::QuietBoardHost host;
    Tovi::GetPlayFieldState().Reset();
    std::vector<uint8_t> first;
    {
        auto board = std::make_unique<Tovi::Board>(&host);
        if (!board->ReadState(data, size)) return 0;
        first = board->WriteState();
    }
    Tovi::GetPlayFieldState().Reset();
    auto again = std::make_unique<Tovi::Board>(&host);
    if (!again->ReadState(first.data(), first.size())) std::abort();
    const std::vector<uint8_t> second = again->WriteState();
    if (second != first) std::abort();
    again.reset();
    Tovi::GetPlayFieldState().Reset();
    return 0;
}
