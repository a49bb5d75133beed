// Every challenge card keeps its word on every level of its run: each challenge is started as the
// player starts it, from the challenge screen of the built game, and played on through the rules
// level by level, each one won and left by the end-of-level dialog's button; every level gives what
// the card's text says: the level (or the level picker, for a card that lets the player choose),
// the orange pegs, the balls (those left over carried on), lives, opponent and target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "glintmoor/playfield/TrophyPage.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/screens/ContinueDialog.h"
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
    std::vector<int> oranges = {};         // by level, the last one for the levels after; none: 25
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
         {{.label = "Neat and Tidy",
           .text = "Clear every peg of the level, the blue ones too.",
           .run = {kAny},
           .clearAll = true},
          {.label = "Fifty Grand",
           .text = "Score 50,000 points in one level.",
           .run = {kAny},
           .score = 50000},
          {.label = "Short Supply",
           .text = "Clear the level with only five balls.",
           .run = {kAny},
           .balls = 5},
          {.label = "Surprise Me", .text = "Clear a level chosen at random.", .run = {kRandom}},
          {.label = "Your Choice",
           .text = "Pick any level you have reached and score 60,000.",
           .run = {kPicked},
           .score = 60000}}},
        {"Warm Up II",
         {{.label = "Friendly Match",
           .text = "Beat Pim in a duel.",
           .run = {kAny},
           .opponents = {{"Pim", 0}}},
          {.label = "Second Chance",
           .text = "Clear two random levels with two lives.",
           .run = {kRandom, kRandom},
           .lives = 2},
          {.label = "Light Load",
           .text = "Clear a level that has only fifteen orange pegs.",
           .run = {kAny},
           .oranges = {15}}}},
        {"Sharp Shooter",
         {{.label = "Lake Record",
           .text = "Score 80,000 points on Lily Pads.",
           .run = {Titled("Lily Pads")},
           .score = 80000},
          {.label = "Forest Record",
           .text = "Score 90,000 points on Mossy Path.",
           .run = {Titled("Mossy Path")},
           .score = 90000},
          {.label = "Canyon Record",
           .text = "Score 100,000 points on Arches.",
           .run = {Titled("Arches")},
           .score = 100000},
          {.label = "Beach Record",
           .text = "Score 110,000 points on Tide Pools.",
           .run = {Titled("Tide Pools")},
           .score = 110000},
          {.label = "Lucky Record",
           .text = "Score 75,000 points on a random level, avoiding the easy ones.",
           .run = {kRandomHard},
           .score = 75000}}},
        {"Sharp Shooter II",
         {{.label = "Picky Record",
           .text = "Pick a level and score 120,000 points on it.",
           .run = {kPicked},
           .score = 120000},
          {.label = "Keep It Up",
           .text = "Score 150,000 points over two levels, the score carrying over.",
           .run = {kAny, kAny},
           .score = 150000,
           .carries = true},
          {.label = "Fresh Start",
           .text = "Clear a level, then score 60,000 on the next, starting again from nothing.",
           .run = {kAny, kAny},
           .score = 60000}}},
        {"Long Haul",
         {{.label = "Meadow Run",
           .text = "Clear three meadow levels with 15 balls in all.",
           .run = {OfStage("meadow"), OfStage("meadow"), OfStage("meadow")},
           .balls = 15},
          {.label = "Lake Run",
           .text = "Clear three lake levels with 15 balls in all.",
           .run = {OfStage("lake"), OfStage("lake"), OfStage("lake")},
           .balls = 15},
          {.label = "Random Run",
           .text = "Clear three random levels with 20 balls in all.",
           .run = {kRandom, kRandom, kRandom},
           .balls = 20},
          {.label = "Wild Run",
           .text = "Clear three random levels, easy ones left out, with three lives.",
           .run = {kRandomHard, kRandomHard, kRandomHard},
           .lives = 3},
          {.label = "Chosen Run",
           .text = "Start on a level of your choice, then two random ones, with 18 balls in all.",
           .run = {kPicked, kRandom, kRandom},
           .balls = 18}}},
        {"Long Haul II",
         {{.label = "Snow Trek",
           .text = "Clear all five snow levels in a row with three lives.",
           .run = {OfStage("snow"), OfStage("snow"), OfStage("snow"), OfStage("snow"), OfStage("snow")},
           .lives = 3},
          {.label = "Hot Trek",
           .text = "Clear three volcano levels with 20 balls in all and only fifteen orange pegs on each.",
           .run = {OfStage("volcano"), OfStage("volcano"), OfStage("volcano")},
           .oranges = {15},
           .balls = 20},
          {.label = "Clean Sweep",
           .text = "Clear two levels completely with two lives.",
           .run = {kAny, kAny},
           .lives = 2,
           .clearAll = true}}},
        {"Duels",
         {{.label = "Frog Fight",
           .text = "Beat Bobble on the lake.",
           .run = {OfStage("lake")},
           .opponents = {{"Bobble", 0}}},
          {.label = "Cat Fight", .text = "Beat Sahra on hard.", .run = {kAny}, .opponents = {{"Sahra", 1}}},
          {.label = "Star Fight", .text = "Beat Zib on hard.", .run = {kAny}, .opponents = {{"Zib", 1}}},
          {.label = "Mystery Guest",
           .text = "Beat a random opponent on a random level.",
           .run = {kRandom},
           .opponents = {{"Rand", 0}}},
          {.label = "Tag Team",
           .text = "Beat Pippa, then Wisp and Ember on hard.",
           .run = {kAny, kAny, kAny},
           .opponents = {{"Pippa", 0}, {"Wisp", 1}, {"Ember", 1}}}}},
        {"Duels II",
         {{.label = "Solo Break",
           .text = "Beat Chip, then clear a level on your own, then beat Blossom.",
           .run = {kAny, kAny, kAny},
           .opponents = {{"Chip", 0}, {"None", 0}, {"Blossom", 0}}},
          {.label = "Master Turtle",
           .text = "Beat Shelby on master.",
           .run = {kAny},
           .opponents = {{"Shelby", 2}}},
          {.label = "Home Ground",
           .text = "Beat a random master on a level you pick.",
           .run = {kPicked},
           .opponents = {{"Rand", 2}}}}},
        {"Master Class",
         {{.label = "Crystal Clear",
           .text = "Clear Prism Hall completely with seven balls.",
           .run = {Titled("Prism Hall")},
           .balls = 7,
           .clearAll = true},
          {.label = "Ruin Runner",
           .text = "Score 250,000 over three ruins levels.",
           .run = {OfStage("ruins"), OfStage("ruins"), OfStage("ruins")},
           .score = 250000,
           .carries = true},
          {.label = "Night Owl",
           .text = "Clear the night garden with one life.",
           .run = {OfStage("nightgarden"), OfStage("nightgarden"), OfStage("nightgarden"),
                   OfStage("nightgarden"), OfStage("nightgarden")}},
          {.label = "Thin Ice",
           .text = "Clear five random levels, easy ones left out, with 30 balls.",
           .run = {kRandomHard, kRandomHard, kRandomHard, kRandomHard, kRandomHard},
           .balls = 30},
          {.label = "Heavy Load",
           .text = "Clear a level that has forty orange pegs.",
           .run = {kAny},
           .oranges = {40}}}},
        {"Master Class II",
         {{.label = "Grand Duel",
           .text = "Beat three masters in a row.",
           .run = {kAny, kAny, kAny},
           .opponents = {{"Rand", 2}}},
          {.label = "Perfect Pick",
           .text = "Pick a level and clear it completely with five balls.",
           .run = {kPicked},
           .balls = 5,
           .clearAll = true},
          {.label = "Zubo Legend",
           .text = "Score 200,000 on the last level against Shelby on master.",
           .run = {{Place::kLastLevel}},
           .opponents = {{"Shelby", 2}},
           .score = 200000}}},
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
        // The challenge left part-way before is offered to go on with: the player starts anew.
        if (auto* offer = dynamic_cast<ContinueDialog*>(app.GetDialog(ContinueDialog::kDialogId))) {
            EXPECT_TRUE(app.RunUntil([&] { return !offer->IsSliding(); }));
            app.ClickCentre(offer->mRestartButton);
        }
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

TEST_P(ChallengeCards, EveryLevelOfEachCardsRunPlaysAsItsTextSays) {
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
        ASSERT_EQ(challenge->mLevels.size(), card.run.size());
        EXPECT_EQ(challenge->mScoreReq, card.score) << "score";
        if (card.run.size() > 1) {
            EXPECT_EQ(!challenge->mScoreReset, card.carries) << "score carried over";
        }

        bool pickerOpened = false;
        const LevelInfo* picked = Start(screen, card, pickerOpened);
        EXPECT_EQ(pickerOpened, card.run.front().place == Place::kPicked) << "the level picker";
        ASSERT_NE(app.mBoard, nullptr);
        Board& board = *app.mBoard;
        LogicMgr& rules = *board.logicMgr;
        // What the player leaves over at the end of each level: balls and score.
        int ballsLeft = 0, scoreLeft = 0;
        for (size_t i = 0; i < card.run.size(); ++i) {
            const std::string& entry = challenge->mLevels[i];
            SCOPED_TRACE("level " + std::to_string(i + 1) + " " + entry);
            if (i > 0) {
                // The player wins the level before (clears its goal, outscores the computer in a
                // duel) with a few balls left, and goes on from the end-of-level dialog.
                ballsLeft = 3 + int(i);
                scoreLeft = std::max(rules.score[1] + 1, 20000 * int(i));
                rules.balls[0] = ballsLeft;
                rules.score[0] = scoreLeft;
                rules.orangePegs.clear();
                if (rules.clearAllGoal) rules.otherPegs.clear();
                rules.EndLevel();
                EndLevelDialog& dialog = *board.endLevelDialog;
                ASSERT_TRUE(ZuboTest::RunUntil(app, [&] {
                    dialog.FinishSlide();
                    return dialog.IsShown() && !dialog.IsSliding();
                })) << "the end-of-level dialog";
                // A level won moves on with Yes; after a level whose score carries over, No plays on.
                ASSERT_TRUE(dialog.ResultKind() == 5 || dialog.ResultKind() == 4) << dialog.ResultKind();
                dialog.OnButtonRelease(dialog.ResultKind() == 5 ? Dialog::kYesButton : Dialog::kNoButton);
            }
            // Past the pegs' intro: at the first aim, or at the coin toss of a duel.
            ASSERT_TRUE(ZuboTest::RunUntil(app, [&] {
                return rules.state == LogicMgr::kStateAiming || rules.state == LogicMgr::kStateCoinFlip;
            })) << "the level's first aim";
            ASSERT_EQ(board.challenge, challenge);
            ASSERT_EQ(board.challengeLevelIndex, int(i));

            // The level.
            const LevelInfo* played = app.mStageMgr.FindLevel(board.LevelName());
            ASSERT_NE(played, nullptr) << board.LevelName();
            const Level& promised = card.run[i];
            switch (promised.place) {
                case Place::kAny:
                    break;
                case Place::kRandom:
                    EXPECT_TRUE(entry == "rand" || entry == "rand2");
                    break;
                case Place::kRandomHard:
                    EXPECT_EQ(entry, "rand2");
                    EXPECT_FALSE(played->mExcluded);
                    break;
                case Place::kPicked:
                    EXPECT_EQ(entry, "pick");
                    EXPECT_EQ(played, picked);
                    break;
                case Place::kTitled:
                    EXPECT_EQ(played->mTitle, promised.where);
                    break;
                case Place::kStage:
                    EXPECT_EQ(played->mName.rfind(std::string(promised.where) + "_", 0), 0u);
                    break;
                case Place::kLastLevel: {
                    const StageInfo* last = app.mStageMgr.GetStage(app.mStageMgr.GetStageCount() - 1);
                    EXPECT_EQ(played, last->GetLevel(4));
                    break;
                }
            }

            // The opponent, in the list and in the rules.
            const Opponent* opponent =
                card.opponents.empty() ? nullptr : &card.opponents[std::min(i, card.opponents.size() - 1)];
            if (opponent && std::string(opponent->name) == "None") {
                ASSERT_NE(challenge->GetOpponent(int(i)), nullptr);
                EXPECT_EQ(challenge->GetOpponent(int(i))->character, TrophyInfo::kNoOpponent);
                opponent = nullptr;
            }
            EXPECT_EQ(rules.duel, opponent != nullptr) << "a duel";
            EXPECT_EQ(rules.computerPlayer[1], opponent != nullptr);
            if (opponent) {
                const TrophyInfo::Opponent* listed = challenge->GetOpponent(int(i));
                ASSERT_NE(listed, nullptr);
                EXPECT_EQ(listed->skill, opponent->skill);
                // The computer searches deeper on hard, and deepest on master.
                constexpr int kSearch[] = {0, 1, 10};
                EXPECT_EQ(rules.computerSkill[1], kSearch[opponent->skill]);
                if (std::string(opponent->name) == "Rand") {
                    EXPECT_EQ(listed->character, TrophyInfo::kRandomOpponent);
                } else {
                    EXPECT_EQ(app.mCharacterMgr.GetName(listed->character), opponent->name);
                    EXPECT_EQ(app.mCharacterMgr.GetName(rules.character[1]), opponent->name);
                }
            }

            // The counts: the balls left over are carried on where the card gives balls in all.
            const int oranges =
                card.oranges.empty() ? 25 : card.oranges[std::min(i, card.oranges.size() - 1)];
            EXPECT_EQ(int(rules.orangePegs.size()), oranges) << "orange pegs";
            const int normal = rules.duel ? 5 : 10;
            EXPECT_EQ(rules.balls[0], card.balls == 0 ? normal : i == 0 ? card.balls : ballsLeft) << "balls";
            EXPECT_EQ(board.challengeLives, card.lives) << "lives";
            EXPECT_EQ(rules.score[0], i > 0 && card.carries ? scoreLeft : 0) << "score at the start";
            EXPECT_EQ(rules.clearAllGoal, card.clearAll) << "every peg";
        }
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
