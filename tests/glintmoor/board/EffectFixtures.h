/*
 * Provides what effect tests need to draw without a screen: a recorder that turns further kinds of
 * drawing call into blit entries, a host with a switchable 3D answer, and services that own a
 * board and the effect images. A test makes the services first, draws through a Graphics on the
 * recorder, then inspects blits by operation name, place and colour. Creating the services resets
 * the shared play field state.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/DrawRecorder.h"
#include "glintmoor/playfield/PlayFieldFakes.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/graphics/Graphics.h"

namespace ZuboTest {

// A recorder that also logs matrix blits and textured triangles (the 3D path's drawing).
class EffectRecorder : public DrawRecorder {
public:
    void BlitImageMatrix(Tovi::Image* image, float x, float y, const Tovi::Matrix3x3*, const Tovi::Rect*,
                         const Tovi::Color* color, Tovi::DrawMode mode, const Tovi::Rect* src,
                         bool) override {
        // The source rectangle and colour are read through their pointers, so this path must be
        // given both. The matrix itself is not kept.
        blits.push_back({"matrix", image, x, y, {}, *src, *color, false, mode});
    }
    void BlitTexturedTriangles(Tovi::Image* image, const Tovi::TexturedVertex (*)[3], int32_t count,
                               const Tovi::Rect*, const Tovi::Color* color, Tovi::DrawMode mode, float, float,
                               bool) override {
        // Adds one entry per triangle rather than per call, so Count("triangle") gives the number
        // of triangles. Positions stay 0 because the vertices are not recorded.
        for (int i = 0; i < count; ++i)
            blits.push_back({"triangle", image, 0, 0, {}, {}, *color, false, mode});
    }
    void BlitImageStretchedFlipped(Tovi::Image* image, const Tovi::Rect* dest, const Tovi::Rect* src,
                                   const Tovi::Rect*, const Tovi::Color* color, Tovi::DrawMode mode,
                                   bool quick) override {
        // The position is taken from the destination's corner, so tests can read x and y as for
        // other blits.
        blits.push_back(
            {"flipped", image, float(dest->mX), float(dest->mY), *dest, *src, *color, quick, mode});
    }
    // Matches the operation name exactly, over everything recorded since blits was last cleared.
    int Count(const std::string& op) const {
        int n = 0;
        for (const auto& b : blits) n += b.op == op ? 1 : 0;
        return n;
    }
};

// A host whose display is accelerated or not, as the test sets it.
class EffectHost : public FakeBoardHost {
public:
    bool Accelerated3D() override { return accelerated; }
    bool accelerated = false;
};

// Services with a board and a plain image for every effect image the kinds draw.
class EffectServices : public FakeServices {
public:
    EffectServices() {
        // The shared state is reset before the board is built, so nothing from an earlier test
        // reaches it.
        Tovi::GetPlayFieldState().Reset();
        board = std::make_unique<Tovi::Board>(&host);
        for (const char* name :
             {"IMAGE_CIRCLE",     "IMAGE_SPARKLE",       "IMAGE_SPARKLE_BIG", "IMAGE_SPARKLE_GOAL",
              "IMAGE_STREAK",     "IMAGE_BLUERIBBON",    "IMAGE_MASTERBADGE", "IMAGE_COINHEADS",
              "IMAGE_COINTAILS",  "IMAGE_SPACEHALO",     "IMAGE_SPACEBURST",  "IMAGE_SPACEBUBBLE",
              "IMAGE_SPACESTAR",  "IMAGE_FEVERRAY",      "IMAGE_FEVERSTAR",   "IMAGE_FEVERGLOWSTAR",
              "IMAGE_FEVERSPARK", "IMAGE_FEVERTRAIL",    "IMAGE_PYRAMIDRAY",  "IMAGE_CATCHERGLOW",
              "IMAGE_HAT",        "IMAGE_MAGICHAT",      "IMAGE_EXTREMETEXT", "IMAGE_FEVERTEXT",
              "IMAGE_ULTRATEXT",  "IMAGE_EXTREMEMASK",   "IMAGE_FEVERMASK",   "IMAGE_FEVERFIRE",
              "IMAGE_XFEVERFIRE", "IMAGE_FEVERRAINBOW2", "IMAGE_RUSKO",       "IMAGE_RUSKOSPEECH",
              "IMAGE_BALL"})
            resources[name] = RowsImage(40, 20, {0xFFFFFFFFu});
        resources["IMAGE_FIREBALLFIRE"] =
            RowsImage(20, 80, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
        resources["IMAGE_BUBBLES"] = RowsImage(40, 10, {0xFFFFFFFFu}, 4);
        resources["IMAGE_XFEVER"] = RowsImage(100, 10, {0xFFFFFFFFu}, 10);
        resources["IMAGE_XFEVERMASK"] = RowsImage(100, 10, {0xFFFFFFFFu}, 10);
    }
    Tovi::Board* GetBoard() override { return board.get(); }

    // Declared before the board so that it is built first and destroyed last; the board is
    // constructed with its address.
    EffectHost host;
    std::unique_ptr<Tovi::Board> board;
};

// A drawing context on a recorder, 3D or not.
inline std::unique_ptr<Tovi::Graphics> RecorderGraphics(EffectRecorder& recorder, bool is3D) {
    // The context draws on the caller's recorder, which must outlive it.
    auto g = std::make_unique<Tovi::Graphics>(&recorder);
    g->mIs3D = is3D ? 1 : 0;
    return g;
}

}  // namespace ZuboTest
