// The solid pieces of the crystal, ruins and night-garden levels (polygons of one colour without a
// picture) are drawn by the game with the pegs' gloss: on the board as the player sees it, every
// piece thick enough to hold it shows an almost white spot inside its outline, at the upper left of
// a streak set in from its top edge. The screens are kept in test-artifacts/shaded_pieces/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "LevelPlay.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/StageInfo.h"
#include "tovi/graphics/ImageLib/Image.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"

using namespace Tovi;
using ZuboTest::FlowApp;

namespace {

int Luma(uint32_t c) {
    return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10;
}

class ShadedPieces : public ZuboTest::BuiltGameFixture {};

TEST_F(ShadedPieces, TheBoardDrawsEverySolidPieceWithThePegsGloss) {
    FlowApp app;
    app.Start();
    PlayerInfo& wren = *app.mCurrentPlayer;
    wren.mAdventuresCompleted = 1;
    wren.mFurthestStage = app.mStageMgr.GetStageCount() - 1;
    wren.mFurthestLevel = 4;
    const std::filesystem::path folder = std::filesystem::path(ZUBO_TEST_ARTIFACTS) / "shaded_pieces";
    std::filesystem::create_directories(folder);
    int piecesSeen = 0;
    for (int s = 0; s < app.mStageMgr.GetStageCount(); ++s) {
        StageInfo* stage = app.mStageMgr.GetStage(s);
        for (int l = 0; l < stage->GetLevelCount(); ++l) {
            const std::string name = stage->GetLevel(l)->mName;
            if (name.rfind("crystals_", 0) != 0 && name.rfind("ruins_", 0) != 0 &&
                name.rfind("nightgarden_", 0) != 0)
                continue;
            SCOPED_TRACE(name);
            app.mGameMode = 2;
            app.SetCurrentLevel(s, l);
            app.ShowBoard(true);
            Board& board = *app.mBoard;
            LogicMgr& rules = *board.logicMgr;
            ASSERT_TRUE(ZuboTest::RunUntil(app, [&] { return rules.state == LogicMgr::kStateAiming; }))
                << "the first aim";
            MemoryImage& screen = app.Painted();
            const uint32_t* pixels = screen.GetPixels();
            const int width = screen.GetWidth();
            std::unique_ptr<ImageLib::Image> copy = ImageLib::Image::Create(width, screen.GetHeight());
            for (size_t i = 0; i < copy->PixelCount(); ++i) copy->GetBits()[i] = pixels[i] | 0xFF000000u;
            EXPECT_TRUE(ImageLib::SavePNGFile((folder / (name + ".png")).string(), *copy));

            for (const auto& object : board.objects) {
                auto* piece = dynamic_cast<Poly*>(object.Get());
                if (!piece || object->image || object->pegInfo || (object->solidColor & 0xFFFFFF) == 0 ||
                    !object->visible)
                    continue;
                float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
                for (const auto& edge : piece->edges) {
                    minX = std::min(minX, edge->startX), maxX = std::max(maxX, edge->startX);
                    minY = std::min(minY, edge->startY), maxY = std::max(maxY, edge->startY);
                }
                // Field points inside the piece clear of its rim: 3 pixels from its outline each way.
                const auto deepInside = [&](int x, int y) {
                    for (const auto& [dx, dy] : {std::pair{0, 0},
                                                 {-3, 0},
                                                 {3, 0},
                                                 {0, -3},
                                                 {0, 3},
                                                 {-2, -2},
                                                 {2, -2},
                                                 {-2, 2},
                                                 {2, 2}})
                        if (!piece->ContainsPoint(float(x + dx) + 0.5f, float(y + dy) + 0.5f)) return false;
                    return true;
                };
                int brightest = -1, thick = 0;
                for (int y = std::max(int(minY), 0); y < std::min(int(maxY) + 1, board.field.mHeight); ++y)
                    for (int x = std::max(int(minX), 0); x < std::min(int(maxX) + 1, board.field.mWidth);
                         ++x) {
                        if (!deepInside(x, y)) continue;
                        ++thick;
                        const int sx = x + board.field.mX, sy = y + board.field.mY;
                        brightest =
                            std::max(brightest, Luma(pixels[size_t(sy) * size_t(width) + size_t(sx)]));
                    }
                // A piece too thin for a spot has only its streak and rim.
                if (thick < 40) continue;
                ++piecesSeen;
                EXPECT_GE(brightest, 230) << "no glossy spot on the piece at " << piece->pivotX << ", "
                                          << piece->pivotY << " of colour " << std::hex << object->solidColor;
            }
        }
    }
    EXPECT_GE(piecesSeen, 10) << "solid pieces on the levels";
}

}  // namespace
