// Every challenge card keeps its word: each challenge is started as the player starts it, from the
// challenge screen of the built game, and its first level, played through the rules, gives what the
// card's text says: the level (or the level picker, for a card that lets the player choose), the
// orange pegs, balls, lives, opponent and target. The levels after the first are checked against
// the card in the challenge's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "glintmoor/playfield/TrophyPage.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/LevelScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/TrophyScreen.h"

using namespace Tovi;
using ZuboTest::FlowApp;
using ZuboTest::kSlideUpdates;

namespace {

// What a card says of one level of its run.
enum class Place {
    kAny,         // nothing
    kRandom,      // a random level reached
    kRandomHard,  // a random level reached, the easy ones left out
    kPicked,      // the level the player chooses
    kTitled,      // the level of the title
    kStage,       // a level of the stage whose levels' names begin so
    kLastLevel,   // the adventure's last level
};

struct Level {
    Place place;
    const char* where = "";  // the title, or the stage's name
};

struct Opponent {
    const char* name;  // "Rand": any computer player; "None": no opponent on that level
    int skill;         // 0 normal, 1 hard, 2 master
};

struct Card {
    const char* label;
    const char* text;  // the card's description, word for word
    std::vector<Level> run;
    std::vector<Opponent> opponents = {};  // by level, the last one for the levels after
    int oranges = 0;                       // 0: the card names no count
    int balls = 0;                         // 0: the normal number
    int lives = 1;
    int score = 0;          // the score to beat; 0: none
    bool carries = false;   // the score carries over from level to level
    bool clearAll = false;  // every peg must go
};

const Level kAny{Place::kAny};
const Level kRandom{Place::kRandom};
const Level kRandomHard{Place::kRandomHard};
const Level kPicked{Place::kPicked};
Level Titled(const char* title) {
    return {Place::kTitled, title};
}
Level OfStage(const char* stage) {
    return {Place::kStage, stage};
}

struct Page {
    const char* name;
    std::vector<Card> cards;
};

const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"Warm Up",
         {{"Neat and Tidy",
           "Clear every peg of the level, the blue ones too.",
           {kAny},
           {},
           0,
           0,
           1,
           0,
           false,
           true},
          {"Fifty Grand", "Score 50,000 points in one level.", {kAny}, {}, 0, 0, 1, 50000},
          {"Short Supply", "Clear the level with only five balls.", {kAny}, {}, 0, 5},
          {"Surprise Me", "Clear a level chosen at random.", {kRandom}},
          {"Your Choice",
           "Pick any level you have reached and score 60,000.",
           {kPicked},
           {},
           0,
           0,
           1,
           60000}}},
        {"Warm Up II",
         {{"Friendly Match", "Beat Pim in a duel.", {kAny}, {{"Pim", 0}}},
          {"Second Chance", "Clear two random levels with two lives.", {kRandom, kRandom}, {}, 0, 0, 2},
          {"Light Load", "Clear a level that has only fifteen orange pegs.", {kAny}, {}, 15}}},
        {"Sharp Shooter",
         {{"Lake Record", "Score 80,000 points on Lily Pads.", {Titled("Lily Pads")}, {}, 0, 0, 1, 80000},
          {"Forest Record", "Score 90,000 points on Mossy Path.", {Titled("Mossy Path")}, {}, 0, 0, 1, 90000},
          {"Canyon Record", "Score 100,000 points on Arches.", {Titled("Arches")}, {}, 0, 0, 1, 100000},
          {"Beach Record",
           "Score 110,000 points on Tide Pools.",
           {Titled("Tide Pools")},
           {},
           0,
           0,
           1,
           110000},
          {"Lucky Record",
           "Score 75,000 points on a random level, avoiding the easy ones.",
           {kRandomHard},
           {},
           0,
           0,
           1,
           75000}}},
        {"Sharp Shooter II",
         {{"Picky Record", "Pick a level and score 120,000 points on it.", {kPicked}, {}, 0, 0, 1, 120000},
          {"Keep It Up",
           "Score 150,000 points over two levels, the score carrying over.",
           {kAny, kAny},
           {},
           0,
           0,
           1,
           150000,
           true},
          {"Fresh Start",
           "Clear a level, then score 60,000 on the next, starting again from nothing.",
           {kAny, kAny},
           {},
           0,
           0,
           1,
           60000}}},
        {"Long Haul",
         {{"Meadow Run",
           "Clear three meadow levels with 15 balls in all.",
           {OfStage("meadow"), OfStage("meadow"), OfStage("meadow")},
           {},
           0,
           15},
          {"Lake Run",
           "Clear three lake levels with 15 balls in all.",
           {OfStage("lake"), OfStage("lake"), OfStage("lake")},
           {},
           0,
           15},
          {"Random Run",
           "Clear three random levels with 20 balls in all.",
           {kRandom, kRandom, kRandom},
           {},
           0,
           20},
          {"Wild Run",
           "Clear three random levels, easy ones left out, with three lives.",
           {kRandomHard, kRandomHard, kRandomHard},
           {},
           0,
           0,
           3},
          {"Chosen Run",
           "Start on a level of your choice, then two random ones, with 18 balls in all.",
           {kPicked, kRandom, kRandom},
           {},
           0,
           18}}},
        {"Long Haul II",
         {{"Snow Trek",
           "Clear all five snow levels in a row with three lives.",
           {OfStage("snow"), OfStage("snow"), OfStage("snow"), OfStage("snow"), OfStage("snow")},
           {},
           0,
           0,
           3},
          {"Hot Trek",
           "Clear three volcano levels with 20 balls in all: the first has only fifteen orange pegs.",
           {OfStage("volcano"), OfStage("volcano"), OfStage("volcano")},
           {},
           15,
           20},
          {"Clean Sweep",
           "Clear two levels completely with two lives.",
           {kAny, kAny},
           {},
           0,
           0,
           2,
           0,
           false,
           true}}},
        {"Duels",
         {{"Frog Fight", "Beat Bobble on the lake.", {OfStage("lake")}, {{"Bobble", 0}}},
          {"Cat Fight", "Beat Sahra on hard.", {kAny}, {{"Sahra", 1}}},
          {"Star Fight", "Beat Zib on hard.", {kAny}, {{"Zib", 1}}},
          {"Mystery Guest", "Beat a random opponent on a random level.", {kRandom}, {{"Rand", 0}}},
          {"Tag Team",
           "Beat Pippa, then Wisp and Ember on hard.",
           {kAny, kAny, kAny},
           {{"Pippa", 0}, {"Wisp", 1}, {"Ember", 1}}}}},
        {"Duels II",
         {{"Solo Break",
           "Beat Chip, then clear a level on your own, then beat Blossom.",
           {kAny, kAny, kAny},
           {{"Chip", 0}, {"None", 0}, {"Blossom", 0}}},
          {"Master Turtle", "Beat Shelby on master.", {kAny}, {{"Shelby", 2}}},
          {"Home Ground", "Beat a random master on a level you pick.", {kPicked}, {{"Rand", 2}}}}},
        {"Master Class",
         {{"Crystal Clear",
           "Clear Prism Hall completely with seven balls.",
           {Titled("Prism Hall")},
           {},
           0,
           7,
           1,
           0,
           false,
           true},
          {"Ruin Runner",
           "Score 250,000 over three ruins levels.",
           {OfStage("ruins"), OfStage("ruins"), OfStage("ruins")},
           {},
           0,
           0,
           1,
           250000,
           true},
          {"Night Owl",
           "Clear the night garden with one life.",
           {OfStage("nightgarden"), OfStage("nightgarden"), OfStage("nightgarden"), OfStage("nightgarden"),
            OfStage("nightgarden")}},
          {"Thin Ice",
           "Clear five random levels, easy ones left out, with 30 balls.",
           {kRandomHard, kRandomHard, kRandomHard, kRandomHard, kRandomHard},
           {},
           0,
           30},
          {"Heavy Load", "Clear a level that has forty orange pegs.", {kAny}, {}, 40}}},
        {"Master Class II",
         {{"Grand Duel", "Beat three masters in a row.", {kAny, kAny, kAny}, {{"Rand", 2}}},
          {"Perfect Pick",
           "Pick a level and clear it completely with five balls.",
           {kPicked},
           {},
           0,
           5,
           1,
           0,
           false,
           true},
          {"Zubo Legend",
           "Score 200,000 on the last level against Shelby on master.",
           {{Place::kLastLevel}},
           {{"Shelby", 2}},
           0,
           0,
           1,
           200000}}},
    };
    return pages;
}

class ChallengeCards : public ZuboTest::BuiltGameFixture, public testing::WithParamInterface<size_t> {
protected:
    void SetUp() override {
        BuiltGameFixture::SetUp();
        app.Start();
        // A player who has been everywhere: every challenge is open and every level reached.
        PlayerInfo& wren = *app.mCurrentPlayer;
        wren.mAdventuresCompleted = 1;
        wren.mFurthestStage = app.mStageMgr.GetStageCount() - 1;
        wren.mFurthestLevel = 4;
        wren.mShowDuelRules = false;
    }

    // The challenge screen on the page of the index, opened from the main menu.
    TrophyScreen& ChallengePage(int page) {
        app.AtMainMenu();
        app.ClickCentre(app.mMainMenu->mChallengeButton);
        app.Updates(kSlideUpdates);
        TrophyScreen& screen = *app.mTrophyScreen;
        while (screen.mPageIndex != page) app.ClickCentre(screen.mNextButton);
        return screen;
    }
    // The first level of the card's challenge started from its slot, the level picker answered with
    // the third level of the stage after the one it opens on; the level picked, if any.
    const LevelInfo* Start(TrophyScreen& screen, const Card& card, bool& pickerOpened) {
        GlintButton* slot = nullptr;
        for (const TrophyScreen::Slot& s : screen.mSlots)
            if (s.challenge && s.challenge->mLabel == card.label) slot = s.button;
        if (!slot) return nullptr;
        // The game holds another level than any the player will pick.
        app.SetCurrentLevel(0, 0);
        app.ClickCentre(slot);
        pickerOpened = app.mLevelScreen != nullptr;
        const LevelInfo* picked = nullptr;
        if (pickerOpened) {
            app.Updates(kSlideUpdates);
            LevelScreen& picker = *app.mLevelScreen;
            app.ClickCentre(picker.mNextButton);
            picked = picker.mSlots[2].level;
            app.ClickCentre(picker.mSlots[2].button);
        }
        return picked;
    }

    FlowApp app;
};

TEST_P(ChallengeCards, EachCardsFirstLevelPlaysAsItsTextSays) {
    const Page& page = Pages()[GetParam()];
    for (const Card& card : page.cards) {
        SCOPED_TRACE(card.label);
        TrophyScreen& screen = ChallengePage(int(GetParam()));
        ASSERT_NE(screen.mPage, nullptr);
        const TrophyInfo* challenge = nullptr;
        for (const TrophyScreen::Slot& s : screen.mSlots)
            if (s.challenge && s.challenge->mLabel == card.label) challenge = s.challenge;
        ASSERT_NE(challenge, nullptr) << "not on the page " << page.name;
        EXPECT_EQ(challenge->mDesc, card.text);

        bool pickerOpened = false;
        const LevelInfo* picked = Start(screen, card, pickerOpened);
        EXPECT_EQ(pickerOpened, card.run.front().place == Place::kPicked) << "the level picker";
        ASSERT_NE(app.mBoard, nullptr);
        Board& board = *app.mBoard;
        LogicMgr& rules = *board.logicMgr;
        // Past the pegs' intro: at the first aim, or at the coin toss of a duel.
        ASSERT_TRUE(ZuboTest::RunUntil(app, [&] {
            return rules.state == LogicMgr::kStateAiming || rules.state == LogicMgr::kStateCoinFlip;
        }));
        ASSERT_EQ(board.challenge, challenge);

        // The level.
        const LevelInfo* played = app.mStageMgr.FindLevel(board.LevelName());
        ASSERT_NE(played, nullptr) << board.LevelName();
        ASSERT_EQ(challenge->mLevels.size(), card.run.size());
        for (size_t i = 0; i < card.run.size(); ++i) {
            const Level& promised = card.run[i];
            const std::string& entry = challenge->mLevels[i];
            const LevelInfo* named = i == 0 ? played : app.mStageMgr.FindLevel(entry);
            SCOPED_TRACE("level " + std::to_string(i + 1) + " " + entry);
            switch (promised.place) {
                case Place::kAny:
                    break;
                case Place::kRandom:
                    EXPECT_TRUE(entry == "rand" || entry == "rand2");
                    break;
                case Place::kRandomHard:
                    EXPECT_EQ(entry, "rand2");
                    if (i == 0) {
                        EXPECT_FALSE(played->mExcluded);
                    }
                    break;
                case Place::kPicked:
                    EXPECT_EQ(entry, "pick");
                    if (i == 0) {
                        EXPECT_EQ(played, picked);
                    }
                    break;
                case Place::kTitled:
                    ASSERT_NE(named, nullptr);
                    EXPECT_EQ(named->mTitle, promised.where);
                    break;
                case Place::kStage:
                    ASSERT_NE(named, nullptr);
                    EXPECT_EQ(named->mName.rfind(std::string(promised.where) + "_", 0), 0u);
                    break;
                case Place::kLastLevel: {
                    const StageInfo* last = app.mStageMgr.GetStage(app.mStageMgr.GetStageCount() - 1);
                    EXPECT_EQ(named, last->GetLevel(4));
                    break;
                }
            }
        }

        // The opponents: the first in the rules, the rest in the list.
        EXPECT_EQ(rules.duel, !card.opponents.empty());
        EXPECT_EQ(rules.computerPlayer[1], !card.opponents.empty());
        for (size_t i = 0; i < card.run.size() && !card.opponents.empty(); ++i) {
            const Opponent& promised = card.opponents[std::min(i, card.opponents.size() - 1)];
            const TrophyInfo::Opponent* opponent = challenge->GetOpponent(int(i));
            ASSERT_NE(opponent, nullptr);
            const std::string name = promised.name;
            if (name == "None") {
                EXPECT_EQ(opponent->character, TrophyInfo::kNoOpponent);
                continue;
            }
            EXPECT_EQ(opponent->skill, promised.skill);
            if (name == "Rand") {
                EXPECT_EQ(opponent->character, TrophyInfo::kRandomOpponent);
            } else {
                EXPECT_EQ(app.mCharacterMgr.GetName(opponent->character), name);
            }
            if (i == 0) {
                // The computer searches deeper on hard, and deepest on master.
                constexpr int kSearch[] = {0, 1, 10};
                EXPECT_EQ(rules.computerSkill[1], kSearch[promised.skill]);
                if (name != "Rand") {
                    EXPECT_EQ(app.mCharacterMgr.GetName(rules.character[1]), name);
                }
            }
        }

        // The counts and the target.
        if (card.oranges > 0) {
            EXPECT_EQ(int(rules.orangePegs.size()), card.oranges) << "orange pegs";
        }
        EXPECT_EQ(rules.balls[0], card.balls > 0 ? card.balls : rules.duel ? 5 : 10) << "balls";
        EXPECT_EQ(board.challengeLives, card.lives) << "lives";
        EXPECT_EQ(challenge->mScoreReq, card.score) << "score";
        if (card.run.size() > 1) {
            EXPECT_EQ(!challenge->mScoreReset, card.carries) << "score carried over";
        }
        EXPECT_EQ(rules.clearAllGoal, card.clearAll) << "every peg";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ChallengeCards, testing::Range(size_t(0), Pages().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (char c : std::string(Pages()[info.param].name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

class ChallengeTable : public ZuboTest::BuiltGameFixture {};

// The cards above are the table's, page by page: no challenge goes unchecked.
TEST_F(ChallengeTable, EveryChallengeHasItsCardAbove) {
    FlowApp app;
    app.Start();
    ASSERT_EQ(app.mTrophyMgr.GetPageCount(), int(Pages().size()));
    for (int p = 0; p < app.mTrophyMgr.GetPageCount(); ++p) {
        const TrophyPage& page = *app.mTrophyMgr.GetPage(p);
        const Page& cards = Pages()[size_t(p)];
        EXPECT_EQ(page.mLabel, cards.name);
        ASSERT_EQ(page.mTrophies.size(), cards.cards.size()) << page.mLabel;
        for (size_t c = 0; c < page.mTrophies.size(); ++c)
            EXPECT_EQ(page.mTrophies[c]->mLabel, cards.cards[c].label);
    }
}

}  // namespace
