/*
 * Builds an adventure screen over a fake host and compares what it shows with the player, scores
 * and image put into that host. Each test sets the host up first and constructs the screen
 * afterwards, because the button label and the backdrop are checked straight after construction.
 * Rows and stat lines are then asked for as plain data, without painting. Button presses are
 * delivered by id, and the host's call log shows where they led.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeScreenHost.h"
#include "glintmoor/screens/AdventureScreen.h"
#include "glintmoor/screens/GlintButton.h"
#include "support/TempDir.h"

using namespace Tovi;
using ZuboTest::FakeScreenHost;

namespace {

// Pixels lie row by row, so the index is y * width + x, and the colour comes back as 0xAARRGGBB.
// Nothing checks the range: x and y must lie inside the image.
uint32_t PixelAt(MemoryImage& image, int x, int y) {
    return image.GetPixels()[y * image.GetWidth() + x];
}

}  // namespace

TEST(AdventureScreen, NewAndAdvancedProfilesShowTheirButtonsRowsAndStats) {
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    host.LoadStages(2);
    // Two trophies, with ids 1 and 2, give the maximum of 2 expected for the finished challenges
    // below.
    host.LoadTrophies(
        "Page \"P\" {\nTrophy \"A\" {\nId: 1\nLevels: s1_1\n}\nTrophy \"B\" {\nId: 2\nLevels: s1_2\n}\n}\n");

    PlayerInfo fresh;
    fresh.mName = "Ann";
    host.player = &fresh;
    {
        // The inner scope ends this screen before the host is pointed at another player.
        AdventureScreen screen(host);
        EXPECT_EQ(screen.mContinueButton->mLabel, "Start");
        std::vector<AdventureScreen::ScoreRow> best = screen.BestTotalRows();
        ASSERT_EQ(best.size(), 10u);
        // A player without totals still gets ten rows; they carry their rank and are marked as not
        // filled.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(best[size_t(i)].rank, i + 1);
            EXPECT_FALSE(best[size_t(i)].filled);
        }
    }

    PlayerInfo advanced;
    advanced.mName = "Bo";
    advanced.mAdventureStage = 1;
    advanced.mAdventureLevel = 2;
    // Added out of order on purpose: the rows must come back as 9000, 1200, 500, highest first.
    for (int total : {500, 9000, 1200}) advanced.AddAdventureTotal(total);
    advanced.mAllTimeStats.mShots = 40;
    advanced.mAllTimeStats.mFreeBalls[0] = 2;
    advanced.mAllTimeStats.mFreeBalls[1] = 3;
    advanced.mAllTimeStats.mStyleShots[0] = 4;
    advanced.mAllTimeStats.mBestShot = 25000;
    advanced.mAllTimeStats.mBestFever = 7000;
    // Only a few current figures are set, so any all-time value that strayed into the current
    // lines would show up where 0 is expected.
    advanced.mCurrentStats.mShots = 6;
    advanced.mAdventureTotal = 123456;
    advanced.mRetries = 2;
    // One finished id out of two trophies gives "1 of 2" in the all-time lines; the three cleared
    // levels below give 3 of 10 with two stages loaded.
    advanced.mFinishedChallenges = {2};
    advanced.mLevelsCleared = {"s1_1", "s2_3", "s2_4"};
    host.player = &advanced;
    AdventureScreen screen(host);
    EXPECT_EQ(screen.mContinueButton->mLabel, "Continue");

    std::vector<AdventureScreen::ScoreRow> best = screen.BestTotalRows();
    ASSERT_EQ(best.size(), 10u);
    EXPECT_TRUE(best[0].filled && best[0].name == "Bo" && best[0].score == 9000);
    EXPECT_EQ(best[1].score, 1200);
    EXPECT_EQ(best[2].score, 500);
    EXPECT_FALSE(best[3].filled);

    struct Expected {
        const char* label;
        int value, maximum;
    };
    // A maximum of 0 stands for a line that has none. Free balls are the sum of both counters, 2 +
    // 3 = 5.
    const Expected allTime[] = {{"Shots:", 40, 0},
                                {"Free Balls:", 5, 0},
                                {"Style Shots:", 4, 0},
                                {"Best Shot:", 25000, 0},
                                {"Best Fever:", 7000, 0},
                                {"Challenges Finished:", 1, 2},
                                {"Levels 100% Cleared:", 3, 10}};
    const Expected current[] = {{"Shots:", 6, 0},     {"Free Balls:", 0, 0}, {"Style Shots:", 0, 0},
                                {"Best Shot:", 0, 0}, {"Best Fever:", 0, 0}, {"Total Score:", 123456, 0},
                                {"Retries:", 2, 0}};
    for (bool isCurrent : {false, true}) {
        std::vector<AdventureScreen::StatLine> lines = screen.StatLines(isCurrent);
        const Expected* expected = isCurrent ? current : allTime;
        // Must stop the test on a mismatch, since the loop indexes the seven expected entries by
        // the same i.
        ASSERT_EQ(lines.size(), 7u);
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].label);
            EXPECT_EQ(lines[i].label, expected[i].label);
            EXPECT_EQ(lines[i].value, expected[i].value);
            EXPECT_EQ(lines[i].maximum, expected[i].maximum);
        }
    }
}

TEST(AdventureScreen, HighScoresFillTheirRowsAndLeaveTheRestWithTheRankAlone) {
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    PlayerInfo player;
    host.player = &player;
    HighScoreMgr::List* list = host.scores.GetScores(HighScoreMgr::kAdventureKey);
    ASSERT_NE(list, nullptr);
    // Three entries, of which just the first gets a name and a score. The other two still count as
    // filled, so being filled follows from the length of the list and not from its contents.
    list->resize(3);
    (*list)[0].mName = "Top";
    (*list)[0].mScore = 300;

    AdventureScreen screen(host);
    std::vector<AdventureScreen::ScoreRow> rows = screen.HighScoreRows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_TRUE(rows[0].filled && rows[0].name == "Top" && rows[0].score == 300);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].rank, int(i) + 1);
        EXPECT_EQ(rows[i].filled, i < 3) << i;
    }
}

TEST(AdventureScreen, BackdropIsTheFillWithTheFirstLevelCentredWhenItLoads) {
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    PlayerInfo player;
    host.player = &player;
    {
        // The host has no screen image yet, so the fill colour shows in the middle and in the
        // corner alike.
        AdventureScreen plain(host);
        EXPECT_EQ(PixelAt(*plain.mBackdrop, 400, 300), 0xFF000040u);
        EXPECT_EQ(PixelAt(*plain.mBackdrop, 0, 0), 0xFF000040u);
    }
    // A 20 x 10 picture centred on 400, 300 starts at 400 - 10 = 390 and 300 - 5 = 295 and ends at
    // 409, 304. The four checks take its first and last pixel and one pixel just outside each of
    // them.
    std::vector<uint32_t> red(20 * 10, 0xFFFF0000u);
    host.screenImage = std::make_unique<MemoryImage>();
    host.screenImage->SetPixels(red.data(), 20, 10, false);
    AdventureScreen screen(host);
    EXPECT_NE(host.calls.find("image:levels/level1"), std::string::npos);
    EXPECT_EQ(PixelAt(*screen.mBackdrop, 390, 295), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*screen.mBackdrop, 409, 304), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*screen.mBackdrop, 389, 295), 0xFF000040u);
    EXPECT_EQ(PixelAt(*screen.mBackdrop, 410, 305), 0xFF000040u);
}

TEST(AdventureScreen, ButtonsResumeOrStartRestartAndLeave) {
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    PlayerInfo player;
    host.player = &player;
    AdventureScreen screen(host);
    // Without a saved game the attempt to resume is followed by the adventure; with one, the log
    // ends after the resume.
    screen.OnButtonRelease(AdventureScreen::kContinue);
    EXPECT_EQ(host.calls, "resume adventure ");
    host.calls.clear();
    host.savedGame = true;
    screen.OnButtonRelease(AdventureScreen::kContinue);
    EXPECT_EQ(host.calls, "resume ");
    host.calls.clear();
    screen.OnButtonRelease(AdventureScreen::kRestart);
    screen.OnButtonRelease(AdventureScreen::kMainMenu);
    // An id that belongs to no button must leave no trace in the log.
    screen.OnButtonRelease(7);
    EXPECT_EQ(host.calls, "confirm-restart menu ");
}
