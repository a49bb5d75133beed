// The data files that the content builder writes: the stage, challenge and character tables read
// without error, and every level they name is a level file the level builder made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/editor/EditorDefinitions.h"
#include "glintmoor/editor/GlobalEditVal.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "support/TempDir.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Paths.h"

using namespace Tovi;

namespace {

// Loads the built stage, character, challenge and editor tables through the game's own readers and
// checks the results for count, range and cross-reference. The fixture points the global content
// and user folders at the built data and a temporary folder, and undoes this after each test.
// Characters come out of the fixture's manager as small rows that point back into its records, and
// the challenge test resolves opponent names against those rows and level names against a loaded
// stage table. The last test goes on from reading to animating and drawing one figure, then judges
// it by its pixels.
struct Character {
    std::string name;
    int power = -1;
    // Borrowed from the fixture's character manager, so a row is usable only while that manager
    // keeps its records.
    const CharacterRecord* record = nullptr;
};

class GameDataFiles : public ::testing::Test {
protected:
    static inline const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;

    void SetUp() override {
        // The two folders and the image switch are process-wide, not part of the fixture. TearDown
        // has to put back each one set here, or later tests in the same program would inherit
        // them.
        Platform::Paths::SetUserDir(user.Path());
        Platform::Paths::SetContentDir(kContent);
        PhysObj::SetNoImageLoad(true);
    }
    void TearDown() override {
        Platform::Paths::SetUserDir({});
        Platform::Paths::SetContentDir({});
        PhysObj::SetNoImageLoad(false);
    }
    // The character table as the game reads it, figures included; a read error fails the test.
    std::vector<Character> ReadCharacters() {
        std::vector<Character> characters;
        std::string error;
        mgr.SetErrorReport([&](const std::string& text) { error = text; });
        mgr.LoadCharacters();
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The rows are still returned after an error, so a caller that depends on
        // their number checks it.
        EXPECT_EQ(error, "");
        for (int i = 0; i < mgr.Count(); ++i) {
            const CharacterRecord& record = *mgr.GetRecord(i);
            // Rows keep the manager's order, so a row's position is also its record index.
            characters.push_back({record.name, record.power, &record});
        }
        return characters;
    }
    // A level the tables may name: its file, written by the level builder, reads as a level.
    static bool IsLevelFile(const std::string& name) {
        // Binary mode keeps the bytes exact on platforms that translate line ends in text mode.
        std::ifstream in(kContent / "levels" / (name + ".dat"), std::ios::binary);
        if (!in) return false;
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::vector<CountedRef<PhysObj>> objects;
        try {
            LevelFile::Read(bytes.str(), objects);
        } catch (const DataReaderException&) {
            // Only a reader error counts as "not a level"; any other exception passes through and
            // fails the test that asked.
            return false;
        }
        // A file that parses but holds no objects is refused too.
        return !objects.empty();
    }
    ZuboTest::TempDir user;
    CharacterMgr mgr;
};

TEST_F(GameDataFiles, TheStageTableHoldsElevenStagesOfFiveLevels) {
    StageMgr stages;
    std::set<std::string> named;
    stages.SetLevelChecker([&](const std::string& name) {
        // The name is noted before its file is tested, so the set also holds names whose file
        // turns out to be bad.
        named.insert(name);
        return IsLevelFile(name);
    });
    ASSERT_TRUE(stages.Load()) << stages.GetError();
    // Fatal, since the loop below dereferences stages 0 to 10 without a null check; the level
    // count inside it is fatal for the same reason.
    ASSERT_EQ(stages.GetStageCount(), 11);
    EXPECT_EQ(stages.GetLevelTotal(), 55);
    // The set drops repeats: with 55 levels in the table, one name used twice would leave at most
    // 54 here.
    EXPECT_EQ(named.size(), 55u);
    for (int s = 0; s < 11; ++s) {
        const StageInfo& stage = *stages.GetStage(s);
        ASSERT_EQ(stage.GetLevelCount(), 5);
        EXPECT_FALSE(stage.mStoryTexts[0].empty());
        EXPECT_FALSE(stage.mStoryTexts[1].empty());
        for (int l = 0; l < 5; ++l) EXPECT_NE(stage.GetLevel(l)->mTitle, stage.GetLevel(l)->mName);
    }
    EXPECT_FALSE(stages.GetStage(0)->GetLevel(0)->mIntroText.empty());
    EXPECT_GE(stages.GetTipCount(), 10);
    // Random picks that honour exclusions still have levels to choose from.
    int eligible = 0;
    for (int s = 0; s < 11; ++s) {
        // The negated flag adds 1 for a level that may be picked and 0 for an excluded one. The
        // bounds below accept 41 to 54, so at least one level is excluded and at most 14 are.
        for (int l = 0; l < 5; ++l) eligible += !stages.GetStage(s)->GetLevel(l)->mExcluded;
    }
    EXPECT_GT(eligible, 40);
    EXPECT_LT(eligible, 55);
}

TEST_F(GameDataFiles, TheCharacterTableNamesTenCharactersWithPowersAndFigures) {
    const std::vector<Character> characters = ReadCharacters();
    ASSERT_EQ(characters.size(), 10u);
    std::set<std::string> names;
    for (const Character& c : characters) {
        // Lower-cased so that two names differing only in case collapse into one and fail the size
        // check at the end. The challenge test looks names up without regard to case, and would
        // find only the first of such a pair.
        names.insert(ToLowerCase(c.name));
        EXPECT_GT(c.power, 0) << c.name;
        EXPECT_FALSE(c.record->description.empty()) << c.name;
        EXPECT_FALSE(c.record->tips.empty()) << c.name;
        // Three frames turning left to right, each with both eyes inside its 91 x 88 box, and
        // the figure's box behind the launcher at (352, 24).
        ASSERT_EQ(c.record->frames.size(), 3u) << c.name;
        for (const CharacterFrame& f : c.record->frames) {
            EXPECT_EQ(f.sourceRect.mWidth, 91);
            EXPECT_EQ(f.sourceRect.mHeight, 88);
            EXPECT_TRUE(f.composite && f.pupilMask);
            for (const auto& eye : {f.eye1, f.eye2}) {
                EXPECT_GT(eye.x, 0) << c.name;
                EXPECT_GT(eye.y, 0) << c.name;
                EXPECT_LT(eye.y, 88) << c.name;
                // The eye centre lies in the face layer's window, where the pupils show.
                EXPECT_GE(eye.x, f.trimOffset.x) << c.name;
                EXPECT_LT(eye.x, f.trimOffset.x + f.trimRect.mWidth) << c.name;
            }
        }
        // The record's position is the middle of the figure, and the halves are integer divisions:
        // 91 / 2 is 45 and 88 / 2 is 44, so x must be 397 and y 68.
        EXPECT_EQ(c.record->x - 91 / 2, 352) << c.name;
        EXPECT_EQ(c.record->y - 88 / 2, 24) << c.name;
        ASSERT_NE(c.record->pupilImage1, nullptr);
        EXPECT_EQ(c.record->pupilImage1->GetWidth(), 7) << "the pupil picture, not the blank stand-in";
    }
    EXPECT_EQ(names.size(), characters.size());
}

TEST_F(GameDataFiles, TheChallengeTableCoversEveryKindOfRuleOnAdventureLevels) {
    const std::vector<Character> characters = ReadCharacters();
    StageMgr stages;
    stages.SetLevelChecker(IsLevelFile);
    ASSERT_TRUE(stages.Load()) << stages.GetError();
    // Turns an opponent's name into its row index, or -1 when no character has that name.
    TrophyMgr trophies([&](const std::string& name) {
        for (size_t i = 0; i < characters.size(); ++i) {
            if (ToLowerCase(characters[i].name) == ToLowerCase(name)) return int(i);
        }
        return -1;
    });
    // Here a level is accepted by being in the stage table, not by having a file, so the stages
    // must be loaded before the challenges.
    trophies.SetLevelChecker([&](const std::string& name) { return stages.FindLevel(name) != nullptr; });
    ASSERT_TRUE(trophies.Load()) << trophies.GetError();
    EXPECT_GE(trophies.GetPageCount(), 4);
    EXPECT_EQ(trophies.GetTrophyCount(), 40);
    // The challenge screen has room for five challenges a page.
    for (int page = 0; page < trophies.GetPageCount(); ++page)
        EXPECT_LE(trophies.GetPage(page)->mTrophies.size(), 5u) << page;

    // Each rule found adds a word, and the exact comparison at the end works both ways: a kind
    // that no challenge uses is missing from the set, and an unexpected level keyword is one too
    // many.
    std::set<std::string> kinds;
    for (const auto& [id, trophy] : trophies.GetTrophies()) {
        EXPECT_FALSE(trophy->mLevels.empty()) << id;
        EXPECT_FALSE(trophy->mDesc.empty()) << id;
        EXPECT_FALSE(trophy->mSmallDesc.empty()) << id;
        if (trophy->mScoreReq > 0) kinds.insert("score");
        if (trophy->mScoreReq > 0 && trophy->mScoreReset) kinds.insert("score each level");
        if (trophy->mClearLevel) kinds.insert("clear");
        if (trophy->mLives > 1) kinds.insert("lives");
        if (trophy->mBalls > 0) kinds.insert("balls");
        if (trophy->mNumOrange > 0) kinds.insert("orange");
        for (const TrophyInfo::Opponent& o : trophy->mOpponents) {
            // The random and absent opponents are special values of the same field that otherwise
            // identifies a character, so they are told apart first.
            kinds.insert(o.character == TrophyInfo::kRandomOpponent ? "random opponent"
                         : o.character == TrophyInfo::kNoOpponent   ? "no opponent"
                                                                    : "opponent");
            if (o.skill > 0) kinds.insert("skill");
        }
        for (const std::string& level : trophy->mLevels) {
            // An entry that doesn't name a level file is a keyword, gathered in lower case
            // whatever its spelling in the table.
            if (!TrophyMgr::NamesLevelFile(level)) kinds.insert(ToLowerCase(level));
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"score", "score each level", "clear", "lives", "balls", "orange",
                                            "opponent", "random opponent", "no opponent", "skill", "rand",
                                            "rand2", "pick"}));
}

TEST_F(GameDataFiles, TheEditorDefinitionsReadAndEachKeyIsOneThatSomethingKnows) {
    EditorDefinitions defs;
    ASSERT_TRUE(defs.Load(EditorDefinitions::kDefaultPath)) << defs.ErrorText();
    ASSERT_FALSE(defs.Groups().empty());
    ASSERT_NE(defs.FindChoices("help_keyboard"), nullptr);

    // The play field state is shared by the whole program, so it is cleared before the board is
    // built and again at the end.
    GetPlayFieldState().Reset();
    Tovi::QuietBoardHost host;
    Board board(&host);
    LevelEditorWidget editor(&board);
    // One object of each kind with peg data and a moving path answers every object key.
    CountedRef<Ball> peg(new Ball(1));
    CountedRef<Brick> brick(new Brick());
    CountedRef<Hole> hole(new Hole());
    // Plain pointers for looping; the counted references above keep the objects alive.
    const std::vector<PhysObj*> objects = {peg.Get(), brick.Get(), hole.Get()};
    for (PhysObj* obj : objects) {
        obj->SetHasPegInfo(true);
        obj->EnsureMover();
    }
    size_t rows = 0;
    for (const auto& group : defs.Groups()) {
        EXPECT_LE(group.rows.size(), 8u) << group.name;
        for (const auto& row : group.rows) {
            ++rows;
            PropertyValue value;
            bool known = false;
            // A global row is put to the editor's settings first, with grid_size accepted by name.
            // The object loop below still runs for it, so a key that one of the objects answers
            // passes as well.
            if (row.global) known = editor.settings->GetProperty(row.key, value) || row.key == "grid_size";
            for (PhysObj* obj : objects) known = known || obj->GetProperty(row.key, value);
            EXPECT_TRUE(known) << group.name << ": " << row.key;
        }
    }
    // Keeps the test from passing on a table with hardly any rows, where the loop would check next
    // to nothing.
    EXPECT_GT(rows, 60u);
    GetPlayFieldState().Reset();
}

}  // namespace

namespace {

TEST_F(GameDataFiles, TheFigureDrawsInItsBoxWithThePupilsShowingInTheSockets) {
    // Called for its effect on the manager, which the drawing below needs filled; the rows
    // themselves are dropped.
    ReadCharacters();
    MemoryImage screen;
    screen.SetSize(800, 600);
    // Cleared to zero so that any non-zero pixel afterwards counts as drawn.
    screen.ClearPixels();
    mgr.SelectCharacter(3);
    mgr.lookAt = {600, 40};  // up and to the right: the figure turns that way
    mgr.lookInside = false;
    for (int step = 0; step < 80; ++step) mgr.AnimationTick();
    // Frames run from left to right, so index 2 is the one turned furthest right, towards x = 600.
    ASSERT_EQ(mgr.GetRecord(3)->currentFrame, 2);
    Graphics g(&screen);
    mgr.DrawBoard(g, nullptr);
    ASSERT_TRUE(mgr.drawnThisFrame);
    const uint32_t* pixels = screen.GetPixels();
    auto at = [&](int x, int y) { return pixels[y * 800 + x]; };
    int inside = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // The far edges are exclusive: columns 352 to 442 and rows 24 to 111, which is 8008
            // pixels.
            const bool inBox = x >= 352 && x < 352 + 91 && y >= 24 && y < 24 + 88;
            (inBox ? inside : outside) += at(x, y) != 0;
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0) << "the figure is cut to its box";
    // Each pupil has moved off its eye's centre towards the point and shows dark in the socket.
    const CharacterFrame& frame = mgr.GetRecord(3)->frames[2];
    float left = 0, top = 0;
    // Eye centres are relative to the frame while pupils are in screen coordinates, so the frame's
    // corner is added before comparing. The target is right of and above the figure, hence a
    // larger x and a smaller y.
    ASSERT_TRUE(mgr.FrameCorner(left, top));
    for (int eye = 0; eye < 2; ++eye) {
        const auto& centre = eye == 0 ? frame.eye1 : frame.eye2;
        EXPECT_GT(mgr.pupil[eye].x, left + centre.x) << eye;
        EXPECT_LT(mgr.pupil[eye].y, top + centre.y) << eye;
        const uint32_t p =
            at(int(mgr.pupil[eye].x + 1), int(mgr.pupil[eye].y + 1));  // beside the catch light
        // Adds red, green and blue and leaves out the top byte. The sum runs from 0 to 765:
        // 0xFF202020 gives 96 and passes, while white gives 765 and fails.
        EXPECT_LT((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF), 200u) << std::hex << p;
    }
}

}  // namespace
