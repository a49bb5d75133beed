/*
 * Checks the trophy pages against a small table of two pages held by a fake host. The screen fills
 * its slots from the current page and the player's results, and notes in the player which page is
 * open. A trophy's won mark is used up when its page is shown, so the order of building screens
 * matters in these tests. Button presses and developer keys act on the slot whose button has
 * mIsOver set, which the tests set by hand.
 */
#include <gtest/gtest.h>

#include "FakeScreenHost.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/TrophyScreen.h"
#include "support/TempDir.h"

using namespace Tovi;
using ZuboTest::FakeScreenHost;

namespace {

// On the first page slot n holds id n + 1, for ids 1 to 5; id 6 stands alone on the second. Trophy
// B has the "pick" level and D two random ones, which the press test relies on.
const char* const kTable =
    "Page \"One\" {\nDesc: \"First page\"\n"
    "Trophy \"A\" {\nId: 1\nLevels: s1_1\n}\n"
    "Trophy \"B\" {\nId: 2\nLevels: pick\n}\n"
    "Trophy \"C\" {\nId: 3\nLevels: s1_1, s1_2, s1_3\n}\n"
    "Trophy \"D\" {\nId: 4\nLevels: rand, rand\n}\n"
    "Trophy \"E\" {\nId: 5\nLevels: s1_4, s1_5\n}\n}\n"
    "Page \"Two\" {\nTrophy \"F\" {\nId: 6\nLevels: s2_1\n}\n}\n";

class TrophyScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.LoadStages(2);
        host.LoadTrophies(kTable);
        // A table that failed to parse would leave the slots empty, so the fixture stops here
        // rather than let each test fail in its own way.
        ASSERT_EQ(host.trophies.GetPageCount(), 2);
        host.player = &player;
    }
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    PlayerInfo player;
};

}  // namespace

TEST(TrophyScreenPictures, NameFollowsTheLevelList) {
    struct Case {
        std::vector<std::string> levels;
        const char* name;
    };
    // Random levels are counted, with "Rand2" and "pick" each counting as one, and the count names
    // the picture: six give "Rand6". Seven have no picture, yet ten do. Three named levels use the
    // trophy's id, 7 here, while two use the thumbnail of the first.
    const Case cases[] = {
        {{"rand"}, "Rand1"},
        {{"Rand2", "rand", "rand", "rand", "rand", "rand"}, "Rand6"},
        {{"rand", "rand", "rand", "rand", "rand", "rand", "rand"}, ""},
        {std::vector<std::string>(10, "rand"), "Rand10"},
        {{"pick"}, "Rand1"},
        {{"pick", "rand", "rand"}, "Rand3"},
        {{"a", "b", "c"}, "Trophy7"},
        {{"a", "b"}, "levels/cached_thumbnails/a"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        TrophyInfo challenge;
        challenge.mId = 7;
        challenge.mLevels = c.levels;
        EXPECT_EQ(TrophyScreen::PictureName(challenge), c.name) << c.levels.size();
    }
}

TEST_F(TrophyScreenTest, PagesWrapAndAreRemembered) {
    TrophyScreen screen(host);
    EXPECT_EQ(screen.mPageIndex, 0);
    EXPECT_TRUE(screen.mSlots[4].button->mVisible);
    // Going back from page 0 wraps to the last page, index 1, which has one trophy, so slot 1 is
    // hidden.
    screen.OnButtonRelease(TrophyScreen::kPrevious);
    EXPECT_EQ(screen.mPageIndex, 1);
    EXPECT_EQ(player.mChallengePage, 1);
    EXPECT_TRUE(screen.mSlots[0].button->mVisible);
    EXPECT_FALSE(screen.mSlots[1].button->mVisible);
    screen.OnButtonRelease(TrophyScreen::kNext);
    EXPECT_EQ(screen.mPageIndex, 0);
    EXPECT_EQ(player.mChallengePage, 0);
}

TEST_F(TrophyScreenTest, NewlyFinishedBadgeBlinksOnlyTheFirstTimeItsPageIsShown) {
    player.mFinishedChallenges = {3};
    player.UpdateChallengeBest(3, 4200);
    // mWon marks a win not yet shown. Building the screen copies it to the slot's isNew and clears
    // it, which is why the second screen below finds nothing new.
    host.trophies.FindTrophy(3)->mWon = true;
    {
        TrophyScreen screen(host);
        EXPECT_TRUE(screen.mSlots[2].isNew);
        EXPECT_TRUE(screen.mSlots[2].finished);
        EXPECT_EQ(screen.mSlots[2].best, 4200);
        EXPECT_FALSE(screen.mSlots[0].isNew);
        EXPECT_FALSE(host.trophies.FindTrophy(3)->mWon);
        int changes = 0;
        bool last = screen.mBlinkOn;
        // Counts flips rather than fixing their ticks; 200 ticks are enough for the blinking to
        // run out and stay off.
        for (int i = 0; i < 200; ++i) {
            screen.Tick();
            if (screen.mBlinkOn != last) ++changes;
            last = screen.mBlinkOn;
        }
        EXPECT_EQ(changes, 6);  // hidden and shown again three times
        EXPECT_FALSE(screen.mBlinkOn);
    }
    TrophyScreen again(host);
    EXPECT_FALSE(again.mSlots[2].isNew);
}

TEST_F(TrophyScreenTest, PressStartsTheChallengeOrOpensThePicker) {
    TrophyScreen screen(host);
    screen.mSlots[1].button->mIsOver = true;
    screen.OnButtonPressClicks(1, 1);
    // Trophy B has a level to be picked, so the press logs "levels"; D goes straight to the board.
    // In both cases the host has the challenge id first.
    EXPECT_EQ(host.challenge, 2);
    screen.mSlots[1].button->mIsOver = false;
    screen.mSlots[3].button->mIsOver = true;
    screen.OnButtonPressClicks(3, 1);
    EXPECT_EQ(host.challenge, 4);
    screen.OnButtonRelease(TrophyScreen::kMainMenu);
    EXPECT_EQ(host.calls, "levels board menu ");
}

TEST_F(TrophyScreenTest, DeveloperKeysActOnThePointedChallengeOrTheWholePage) {
    player.mFinishedChallenges = {1, 2, 3, 4, 5, 6};
    TrophyScreen screen(host);
    host.developer = false;
    screen.OnChar('L');
    EXPECT_EQ(player.mFinishedChallenges.size(), 6u);

    host.developer = true;
    screen.OnChar('l');  // the pointer is on no challenge
    EXPECT_EQ(player.mFinishedChallenges.size(), 6u);
    screen.mSlots[0].button->mIsOver = true;
    // Case matters: 'l' takes back the pointed challenge alone, 'L' all five of the page, leaving
    // id 6 of the other page untouched.
    screen.OnChar('l');
    EXPECT_EQ(player.mFinishedChallenges, (std::set<int32_t>{2, 3, 4, 5, 6}));
    screen.OnChar('L');
    EXPECT_EQ(player.mFinishedChallenges, (std::set<int32_t>{6}));
    // Slot 0 is still pointed at, so 'T' finishes id 1; 'W' then finishes the whole page and marks
    // its badges as new.
    screen.OnChar('T');
    EXPECT_EQ(player.mFinishedChallenges, (std::set<int32_t>{1, 6}));
    screen.OnChar('W');
    EXPECT_EQ(player.mFinishedChallenges, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(screen.mSlots[4].isNew);
}
