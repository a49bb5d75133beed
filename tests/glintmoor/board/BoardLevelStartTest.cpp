/*
 * Checks how a board chooses, loads and starts a level. The fixture writes small level files, a
 * stage table and a challenge table into temporary content and player folders, and a host supplies
 * mode, player, level and challenge while logging music and load errors. ChooseLevel turns these
 * into a path and LoadLevel fills the board from it; StartLevel covers the whole way, with
 * challenge settings, song and thumbnail. The random numbers are seeded and the program-wide
 * play-field state is reset around each test, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PlayFieldFakes.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "support/TempDir.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/graphics/ImageLib/Image.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"

using namespace Tovi;

namespace {

// The application as the level start sees it: the mode, the player, the level and challenge
// tables, the music and the load errors it was asked to show.
class LevelHost : public ZuboTest::FakeBoardHost {
public:
    int GameMode() override { return mode; }
    void SetGameMode(int m) override { mode = m; }
    PlayerInfo* CurrentPlayer() override { return profile; }
    LevelInfo* CurrentLevelInfo() override { return level.Get(); }
    int CurrentChallengeId() override { return challengeId; }
    StageMgr& Stages() override { return stages; }
    TrophyMgr* Trophies() override { return &trophies; }
    void PlayMusic(int track, bool loop) override {
        // The list keeps the order of all tracks started, while the base class keeps only the set
        // now playing. The song tests need one each.
        tracks.push_back(track);
        FakeBoardHost::PlayMusic(track, loop);
    }
    void ShowLoadError(const std::string& text) override { errors.push_back(text); }
    void ClearUpdateBacklog() override { ++backlogClears; }

    int mode = 2;
    int backlogClears = 0;
    PlayerInfo* profile = nullptr;
    CountedRef<LevelInfo> level;
    int challengeId = 0;
    StageMgr stages;
    TrophyMgr trophies{[](const std::string&) { return 1; }};
    std::vector<int> tracks;
    std::vector<std::string> errors;
};

// Board services with an image cache for the levels' pictures.
class CacheServices : public ZuboTest::FakeServices {
public:
    ImageMgr* GetImageMgr() override { return &cache; }
    ImageMgr cache;
};

// Uses the game's own writer, so the test levels follow the file format by themselves.
std::string LevelBytes(std::vector<CountedRef<PhysObj>> objects) {
    return LevelFile::Write(objects);
}

// Sets no peg type, unlike NewPeg in the fakes, and returns a counted reference. That reference is
// taken before the local one lets go, which keeps the peg alive.
CountedRef<PhysObj> Peg(float x, float y) {
    CountedRef<Ball> peg(new Ball(1));
    peg->SetRadius(10);
    peg->PlaceAt(x, y);
    peg->SetHasPegInfo(true);
    return CountedRef<PhysObj>(peg.Get());
}

// The single object of the base level, so a load that brings in the base level adds exactly one
// object for it.
CountedRef<PhysObj> Bucket() {
    CountedRef<Hole> hole(new Hole());
    hole->id = "freeball";
    hole->MoveTo(325, 540);
    return CountedRef<PhysObj>(hole.Get());
}

class LevelStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        // A fixed seed makes the random levels and characters come out the same on each run.
        SeedRandom(77);
        roots.content.Write("levels/_base.dat", LevelBytes({Bucket()}));
        // Three pegs here and two in "_test", so a count of the objects tells which level is on
        // the board.
        roots.content.Write("levels/a1.dat", LevelBytes({Peg(100, 200), Peg(200, 200), Peg(300, 200)}));
        roots.content.Write("levels/_test.dat", LevelBytes({Peg(100, 100), Peg(150, 100)}));
        // Empty files will do: the stage levels are only chosen by path in these tests, not loaded
        // by name.
        for (const char* name : {"s1_1", "s1_2", "s2_1"})
            roots.content.Write(std::string("levels/") + name + ".dat", "");
        roots.content.Write("levels/stages.cfg",
                            "Stage {\nLevel: s1_1\nLevel: s1_2\n}\nStage {\nLevel: s2_1\n}\n");
        // Challenge 7 covers the special entries "rand" and "pick" and gives no balls of its own.
        // Challenge 8 sets both balls and orange pegs, and lists a1 twice so that it has a later
        // level to start.
        roots.content.Write(
            "levels/trophy.cfg",
            "Page \"P\" {\n Trophy \"T\" {\n  Id: 7\n  Levels: a1, rand, pick\n  Balls: 0\n }\n"
            " Trophy \"U\" {\n  Id: 8\n  Levels: a1, a1\n  Balls: 3\n  NumOrange: 4\n }\n}\n");
        ASSERT_TRUE(host.stages.Load()) << host.stages.GetError();
        ASSERT_TRUE(host.trophies.Load()) << host.trophies.GetError();
        host.level = new LevelInfo();
        host.level->mName = "a1";
        board = std::make_unique<Board>(&host);
    }
    void TearDown() override {
        board.reset();
        GetPlayFieldState().Reset();
    }
    // Counts either the level's own objects or those marked as base objects, which include the
    // level's picture.
    int CountObjects(bool base) const {
        int n = 0;
        for (const auto& object : board->objects) n += object->baseObj == base ? 1 : 0;
        return n;
    }
    bool HasBackground() const {
        for (const auto& object : board->objects)
            if (object->background) return true;
        return false;
    }

    ZuboTest::ScopedRoots roots;
    CacheServices services;
    LevelHost host;
    std::unique_ptr<Board> board;
};

TEST_F(LevelStartTest, LevelNamesMayOnlyNameFilesInTheLevelsFolder) {
    // A refused name gives an empty path. Subfolders are allowed, but "a/../../b" goes one folder
    // down and two up, which ends outside the levels folder.
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {{"a1", "levels/a1.dat"},
                 {"stage/a1", "levels/stage/a1.dat"},
                 {"../userdata/x", ""},
                 {"/etc/passwd", ""},
                 {"", ""},
                 {"a/../../b", ""}};
    for (const Case& c : cases) EXPECT_EQ(Board::LevelPathFor(c.name), c.path) << c.name;
}

TEST_F(LevelStartTest, ChooseLevelByGameModeAndChallengeEntry) {
    // Challenge 7 lists a1, rand and pick, so indexes 0 to 2 name a level and 3 is past the end.
    // Without a level to play the path stays empty and the host's mode falls back to 0.
    struct Case {
        int mode;
        int challengeId;
        int index;
        const char* path;  // "*": any level of the stage table
        int modeAfter;
        bool duel;
    } cases[] = {
        {0, 0, 0, "", 0, false},
        {1, 0, 0, "levels/a1.dat", 1, false},
        {2, 0, 0, "levels/a1.dat", 2, false},
        {3, 0, 0, "levels/a1.dat", 3, true},
        {4, 7, 0, "levels/a1.dat", 4, false},
        {4, 7, 1, "*", 4, false},
        {4, 7, 2, "levels/a1.dat", 4, false},  // "pick": the current level
        {4, 7, 3, "", 0, false},               // past the list
        {4, 99, 0, "", 0, false},              // no such challenge
        {6, 0, 0, "*", 6, false},
    };
    PlayerInfo profile;
    profile.mName = "Tester";
    profile.mFurthestStage = 1;
    profile.mFurthestLevel = 0;
    host.profile = &profile;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " index " << c.index);
        host.mode = board->gameMode = c.mode;
        host.challengeId = c.challengeId;
        board->challengeLevelIndex = c.index;
        // Cleared for each case, or a path left by the case before could pass for this one's
        // choice.
        board->levelPath.clear();
        // Set before each choice, so a false afterwards shows that the choice switched it off.
        board->logicMgr->duel = true;
        board->ChooseLevel();
        if (std::string(c.path) == "*") {
            // The stage table's levels all begin with "s" and the current level is a1, so this
            // prefix tells a random choice from a fallback to the current level.
            EXPECT_EQ(board->levelPath.rfind("levels/s", 0), 0u) << board->levelPath;
        } else {
            EXPECT_EQ(board->levelPath, c.path);
        }
        EXPECT_EQ(host.mode, c.modeAfter);
        if (c.mode >= 1 && c.mode <= 4 && c.modeAfter != 0) {
            EXPECT_EQ(board->logicMgr->duel, c.duel);
        }
    }
    // The screen saver's game: the computer plays player 1 at master skill.
    EXPECT_TRUE(board->logicMgr->computerPlayer[0]);
    // These checks read what the last row of the table left on the board, so the row for mode 6
    // has to stay last.
    EXPECT_EQ(board->logicMgr->computerSkill[0], 10);
    EXPECT_LE(board->logicMgr->character[0], 1);
}

TEST_F(LevelStartTest, LevelsLoadOverTheBaseLevelWithTheirPicture) {
    auto picture = ImageLib::Image::Create(20, 10);
    std::string png;
    ASSERT_TRUE(ImageLib::EncodePNG(*picture, png));
    roots.content.Write("levels/a1.png", png);

    ASSERT_TRUE(board->LoadLevel("levels/a1.dat"));
    EXPECT_EQ(board->levelPath, "levels/a1.dat");
    EXPECT_FALSE(board->underscoreLevel);
    EXPECT_EQ(CountObjects(false), 3);
    EXPECT_EQ(CountObjects(true), 2);  // the bucket and the picture
    ASSERT_TRUE(HasBackground());
    for (const auto& object : board->objects) {
        if (!object->background) continue;
        // The picture is one of the board's objects, so it must not collide or balls would bounce
        // off it.
        EXPECT_FALSE(object->collidable);
        EXPECT_FLOAT_EQ(object->Centre().mX, 325);
        EXPECT_FLOAT_EQ(object->Centre().mY, 260);
    }
    // The rules took the level's pegs in.
    EXPECT_EQ(board->logicMgr->pegs.size(), 3u);

    // A level whose name starts with '_' has neither the base level nor a picture.
    ASSERT_TRUE(board->LoadLevel("levels/_test.dat"));
    EXPECT_TRUE(board->underscoreLevel);
    EXPECT_EQ(CountObjects(false), 2);
    // The base level's file is still there at this point; it is the name alone that keeps it out.
    EXPECT_EQ(CountObjects(true), 0);

    // Without a base level a level has its own objects only.
    std::filesystem::remove(roots.content.Path() / "levels/_base.dat");
    // Both files go, so that the total of three below leaves room for the pegs only.
    std::filesystem::remove(roots.content.Path() / "levels/a1.png");
    ASSERT_TRUE(board->LoadLevel("levels/a1.dat"));
    EXPECT_EQ(board->objects.size(), 3u);
    EXPECT_TRUE(host.errors.empty());
    // Each load's time makes no catch-up updates.
    EXPECT_EQ(host.backlogClears, 3);
}

// An open level editor autosaves what it changed before another level comes in.
TEST_F(LevelStartTest, AnOpenEditorAutosavesBeforeALoad) {
    class CountingEditor : public LevelEditor {
    public:
        using LevelEditor::LevelEditor;
        // Notes the force argument and reports success without writing a file.
        bool AutoSave(bool force) override {
            saves.push_back(force);
            return true;
        }
        std::vector<bool> saves;
    };
    // The old editor is deleted by hand, which is only sound while no parent widget still points
    // to it.
    ASSERT_EQ(board->levelEditor->mParent, nullptr);
    delete board->levelEditor;
    auto* counting = new CountingEditor(board.get());
    board->levelEditor = counting;
    ASSERT_TRUE(board->LoadLevel("levels/a1.dat"));
    EXPECT_TRUE(counting->saves.empty());
    // The first load ran with the editor closed and saved nothing, so the one save seen below
    // comes from this flag.
    GetPlayFieldState().editorOpen = true;
    ASSERT_TRUE(board->LoadLevel("levels/a1.dat"));
    // Program-wide state, put back before the board is torn down.
    GetPlayFieldState().editorOpen = false;
    EXPECT_EQ(counting->saves, std::vector<bool>{false});
}

TEST_F(LevelStartTest, ALevelThatCannotBeReadLeavesAnEmptyBoardThatStillWorks) {
    struct Case {
        const char* file;
        // The rows give the length explicitly because the contents hold zero bytes, where a plain
        // C string would end.
        std::string bytes;
        // Null where the wording does not matter; some message must still be shown.
        const char* error;
    } cases[] = {
        {"levels/bad.dat", std::string("\x36\x00\x00\x00\x01", 5), LevelFile::kNewerVersion},
        {"levels/bad.dat", std::string("\x35\x00\x00\x00\x01\x07", 6), nullptr},
        // An object list whose one entry is none.
        {"levels/bad.dat", std::string("\x35\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00", 13),
         "The level is damaged and cannot be played."},
        {"levels/_base.dat", std::string("\x00\x00\x00\x00", 4), "The level is damaged and cannot be played."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        roots.content.Write("levels/_base.dat", LevelBytes({Bucket()}));
        // A file in the player's folder is taken before the one of the same name in the content
        // folder. That is how the last row puts a damaged base level over the good one.
        roots.user.Write(c.file, c.bytes);
        host.errors.clear();
        // The damaged base level is reached by loading a1, which is itself in order: one bad part
        // fails the whole load.
        const std::string level =
            std::string(c.file) == "levels/bad.dat" ? "levels/bad.dat" : "levels/a1.dat";
        EXPECT_FALSE(board->LoadLevel(level));
        EXPECT_TRUE(board->objects.empty());
        EXPECT_TRUE(board->levelPath.empty());
        ASSERT_EQ(host.errors.size(), 1u);
        if (c.error) {
            EXPECT_EQ(host.errors[0], c.error);
        }
        EXPECT_FALSE(host.errors[0].empty());
        // With the damaged file gone the good base level is found again, and the same board has to
        // load a1 in full.
        std::filesystem::remove(roots.user.Path() / c.file);
        ASSERT_TRUE(board->LoadLevel("levels/a1.dat"));
        EXPECT_EQ(CountObjects(false), 3);
    }
    // A missing level is no error message, just no level.
    host.errors.clear();
    EXPECT_FALSE(board->LoadLevel("levels/none.dat"));
    EXPECT_TRUE(host.errors.empty());
}

// A thumbnail that came with the game is found there: the board writes no copy of its own, unless
// a rebuild asks for the level's thumbnail anew, which goes to the player's folder.
TEST_F(LevelStartTest, AShippedThumbnailIsKeptAndARebuildDrawsOneIntoThePlayersFolder) {
    // Not a picture at all, just text that can be recognised later: an untouched file still reads
    // "shipped".
    roots.content.Write("levels/cached_thumbnails/a1.png", "shipped");
    const std::filesystem::path thumb = roots.user.Path() / "levels/cached_thumbnails/a1.png";
    ASSERT_TRUE(board->LoadLevel("levels/a1.dat"));
    // The load looked at the content folder too; a check of the player's folder alone would have
    // written a copy here.
    EXPECT_FALSE(std::filesystem::exists(thumb));

    board->redrawThumbnail = true;
    board->StartLevel();
    auto image = ImageLib::LoadPNGImage(thumb.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 200);
    EXPECT_EQ(ZuboTest::ReadBytes(roots.content.Path() / "levels/cached_thumbnails/a1.png"), "shipped");
}

TEST_F(LevelStartTest, TheThumbnailIsWrittenOnceToThePlayersFolderAndAgainAfterDeletion) {
    ASSERT_TRUE(board->LoadLevel("levels/a1.dat"));
    const std::filesystem::path thumb = roots.user.Path() / "levels/cached_thumbnails/a1.png";
    ASSERT_TRUE(std::filesystem::exists(thumb));
    auto image = ImageLib::LoadPNGImage(thumb.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 200);
    // The height follows in whole numbers: 540 * 200 / 610 = 108000 / 610 = 177, the rest dropped.
    // Dividing first would give another result.
    EXPECT_EQ(image->GetHeight(), 540 * 200 / 610);
    EXPECT_FALSE(std::filesystem::exists(roots.content.Path() / "levels/cached_thumbnails"));

    roots.user.Write("levels/cached_thumbnails/a1.png", "kept");
    // An existing file is left as it is, even one that holds no picture, so a thumbnail is drawn
    // only when none is there.
    board->CacheThumbnail();
    EXPECT_EQ(ZuboTest::ReadBytes(thumb), "kept");
    std::filesystem::remove(thumb);
    board->StartLevel();
    EXPECT_TRUE(ImageLib::LoadPNGImage(thumb.string()));
}

TEST_F(LevelStartTest, HiddenLevelsWithoutAPictureGetTheGradientOfTheirIndex) {
    struct Case {
        int index;
        uint32_t top, bottom;
    } cases[] = {
        {1, 0xFF1E0000u, 0xFF8A0000u},  // dark red, redder downwards
        {2, 0xFF00A0A0u, 0xFF006933u},
        {0, 0xFF000078u, 0xFF00000Bu},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MemoryImage> image(Board::MakeHiddenLevelBackground(c.index));
        ASSERT_EQ(image->GetWidth(), 646);
        ASSERT_EQ(image->GetHeight(), 543);
        const uint32_t* pixels = image->GetPixels();
        // The first and the last pixel of the top row are the same, so the colour changes
        // downwards only. The index 542 * 646 below is the first pixel of the last of 543 rows.
        EXPECT_EQ(pixels[0], c.top) << c.index;
        EXPECT_EQ(pixels[645], c.top) << c.index;
        EXPECT_EQ(pixels[542 * 646], c.bottom) << c.index;
    }
    // Loaded as a hidden level, the gradient is the level's backdrop.
    board->hiddenLevel = true;
    board->hiddenLevelIndex = 1;
    ASSERT_TRUE(board->LoadLevel("levels/a1.dat"));
    // This test writes no picture for a1, so the background can only be the gradient.
    EXPECT_TRUE(HasBackground());
}

TEST_F(LevelStartTest, RandomCharactersNeverRepeatThePreviousBoardsPick) {
    PlayerInfo profile;
    // With this value the character is drawn at random instead of fixed, as the changing picks
    // below show.
    profile.mCharacter = 10;
    host.profile = &profile;
    board->gameMode = 2;
    // Range 0: always the first character.
    for (int i = 0; i < 5; ++i) {
        Board fresh(&host);
        fresh.gameMode = 2;
        fresh.SetupPlayers(true);
        // With a single character to choose from, repeating it is allowed; a rule that always
        // excluded the last pick would find nothing here.
        EXPECT_EQ(fresh.logicMgr->character[0], 0);
    }
    // The furthest stage sets the range of the pick: 9 allows characters 0 to 9.
    profile.mFurthestStage = 9;
    // Matches no character, so the first round passes the comparison whatever it picks.
    int previous = -1;
    // Each round uses a new board, so the previous pick has to be remembered outside the board.
    // Thirty rounds make chance an unlikely reason to pass: with ten characters, plain draws would
    // repeat at least once in about 95 of 100 runs.
    for (int i = 0; i < 30; ++i) {
        Board fresh(&host);
        fresh.gameMode = 2;
        fresh.SetupPlayers(true);
        const int pick = fresh.logicMgr->character[0];
        EXPECT_GE(pick, 0);
        EXPECT_LE(pick, 9);
        EXPECT_NE(pick, previous);
        // The same board keeps its pick for the next level.
        fresh.SetupPlayers(true);
        EXPECT_EQ(fresh.logicMgr->character[0], pick);
        previous = pick;
    }
}

TEST_F(LevelStartTest, AChallengeSetsBallsOrangesAndScoresOnItsFirstLevel) {
    host.mode = 4;
    host.challengeId = 8;
    board->StartLevel();
    EXPECT_EQ(board->levelPath, "levels/a1.dat");
    EXPECT_EQ(board->logicMgr->orangeTarget, 4);
    // Balls and orange pegs come from the challenge: "Balls: 3" and "NumOrange: 4".
    EXPECT_EQ(board->logicMgr->balls[0], 3);
    // A later level keeps the balls left, but never starts with none.
    board->logicMgr->balls[0] = 0;
    board->logicMgr->score[0] = 5000;
    board->challengeLevelIndex = 1;
    board->StartLevel();
    // The challenge's 3 balls are not dealt again: the 0 left over is only raised to 1.
    EXPECT_EQ(board->logicMgr->balls[0], 1);
    EXPECT_EQ(board->logicMgr->score[0], 0);  // "ScoreReset" is on by default

    host.challengeId = 7;
    // The number goes back to 0 along with the index, so that this start counts as the first level
    // of the new challenge.
    board->challengeLevelNumber = 0;
    board->challengeLevelIndex = 0;
    board->StartLevel();
    // "Balls: 0" in the challenge means no number of its own, so both players get the usual 10.
    EXPECT_EQ(board->logicMgr->balls[0], 10);
    EXPECT_EQ(board->logicMgr->balls[1], 10);
}

TEST_F(LevelStartTest, EachLevelStartPlaysTheNextOfSevenTracks) {
    // The counter belongs to the class and outlives each board, so it is set here; otherwise the
    // tracks would depend on the tests run before.
    Board::songCounter = 0;
    // Eight starts for seven tracks, to see the wrap: start n plays 4 + n % 7, so the first gives
    // 5, the sixth 10, the seventh 4 and the eighth 5 again.
    for (int i = 0; i < 8; ++i) board->StartLevel();
    EXPECT_EQ(host.tracks, (std::vector<int>{5, 6, 7, 8, 9, 10, 4, 5}));
}

// The level's song is still playing once the level has loaded (the reset of the load stops only
// the fever's theme), and a restart after the fever starts the next song in its place.
TEST_F(LevelStartTest, TheLevelsSongPlaysOnThroughTheLoad) {
    Board::songCounter = 0;
    board->StartLevel();
    // Makes sure that a level was really loaded, since the song has to survive that load.
    ASSERT_FALSE(board->levelPath.empty());
    EXPECT_EQ(host.songs, (std::set<int>{5}));
    host.songs = {0, 5};  // the fever's theme over the level's song
    board->Reset(false);
    // Reset ends track 0 alone and leaves the level's song running.
    EXPECT_EQ(host.songs, (std::set<int>{5}));
    host.songs = {0};
    board->StartLevel();
    // The fake replaces the whole set on each new song, so track 0 is gone and the second start's
    // track stands alone.
    EXPECT_EQ(host.songs, (std::set<int>{6}));
}

}  // namespace
