#pragma once

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"

namespace BenchSprites {

// The benchmarks' 300-peg field: two side walls and 15 columns by 20 rows of round pegs, every
// tenth one orange and, with greens, every 97th from the sixth green; each peg goes to the rules.
inline void AddPegGridField(Tovi::Board& board, bool greens) {
    Tovi::LogicMgr& rules = *board.logicMgr;
    board.AddObject(new Tovi::Line(0, -100, 0, 660));
    board.AddObject(new Tovi::Line(650, -100, 650, 660));
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < 15; ++col) {
            auto* peg = new Tovi::Ball(1);
            peg->SetRadius(10);
            peg->PlaceAt(30.0f + float(col) * 40 + float(row % 2) * 20, 130.0f + float(row) * 21);
            peg->SetHasPegInfo(true);
            const int n = row * 15 + col;
            peg->SetPegType(n % 10 == 0             ? Tovi::PegInfo::kGoal
                            : greens && n % 97 == 5 ? Tovi::PegInfo::kPowerUp
                                                    : Tovi::PegInfo::kNormal);
            board.AddObject(peg);
            rules.AddPeg(peg);
        }
    }
}

}  // namespace BenchSprites
