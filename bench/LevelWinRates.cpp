// How hard each adventure level is: the computer player at its Normal skill plays every level of
// the chosen stages from start to end, once per seed, as a new player meets it in the adventure
// (the stage's own character and power, on the last stage each character in turn, the level the
// furthest one reached, so the green and purple pegs come as the rules give them to that player),
// and the wins are counted.
//
//   level_win_rates [--misses] DATADIR [RUNS] [STAGE|STAGE-LEVEL|NAME...]
//
// DATADIR is the built content (build/data); RUNS seeds per level (default 20, seeds 1..RUNS);
// stages by number from 1, or single levels as 6-4 (default all); a stage's line sums the levels
// played of it. A level named (a hidden level, say "quandor") is played by a player who has been
// through the whole adventure, each character in turn as on the last stage. The same seeds give
// the same games on every run. With --misses, each level's line is followed by the places of the
// orange pegs left at the ends of its lost games, and how many games left each.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Files.h"

namespace {

const char* const kStageNames[] = {"meadow", "lake",    "forest",   "canyon", "beach",      "snow",
                                   "volcano", "skycity", "crystals", "ruins",  "nightgarden"};
constexpr int kStageCount = int(sizeof kStageNames / sizeof kStageNames[0]);
constexpr int kLevelsPerStage = 5;
// A level not over after this many logic steps counts as lost (it never happens in practice).
constexpr int kStepLimit = 600000;

// The board's host for a new player at the level: the level is the furthest one reached.
class NewPlayerHost : public Tovi::QuietBoardHost {
public:
    Progress PlayerProgress() override { return progress; }
    Progress progress;
};

struct Game {
    bool won = false;
    int shots = 0;
    int orangesLeft = 0;
    int score = 0;
    // Where the orange pegs left at the end were.
    std::vector<Tovi::PointF> left;
};

std::vector<Tovi::CountedRef<Tovi::PhysObj>> ReadLevel(const std::string& path) {
    std::string bytes;
    if (!Tovi::Platform::Files::ReadFile(path, bytes)) throw Tovi::DataReaderException("cannot read " + path);
    std::vector<Tovi::CountedRef<Tovi::PhysObj>> objects;
    Tovi::LevelFile::Read(bytes, objects);
    return objects;
}

Game Play(const std::string& dataDir, const std::string& name, int stage, int level, int character, int power,
          uint32_t seed) {
    Tovi::GetPlayFieldState().Reset();
    Tovi::SeedRandom(seed);
    NewPlayerHost host;
    host.progress.hasProfile = true;
    // On the last stage the game asks for a character first; the one given here stands for the
    // answer, so the board is told of the stage before (the rules read it for nothing else).
    host.progress.furthestStage = std::min(stage, kStageCount - 2);
    host.progress.currentStage = stage;
    host.progress.currentLevel = level;
    host.progress.furthestLevelIndex = stage * kLevelsPerStage + level;
    host.progress.atFurthestLevel = true;
    Game game;
    {
        Tovi::Board board(&host);
        board.gameMode = 1;
        for (auto& object : ReadLevel(dataDir + "/levels/_base.dat")) {
            object->baseObj = true;
            board.AddObject(object.Get());
        }
        for (auto& object : ReadLevel(dataDir + "/levels/" + name + ".dat")) board.AddObject(object.Get());
        Tovi::LogicMgr& rules = *board.logicMgr;
        rules.computerPlayer[0] = true;
        rules.computerSkill[0] = 0;
        rules.SetCharacters(character, character);
        rules.powerKind[0] = rules.powerKind[1] = power;
        rules.StartLevel(true, false, false);
        for (int step = 0; rules.state != Tovi::LogicMgr::kStateLevelOver && step < kStepLimit; ++step)
            board.Update();
        game.orangesLeft = int(rules.orangePegs.size());
        for (const auto& peg : rules.orangePegs) game.left.push_back(peg->Centre());
        game.won = rules.state == Tovi::LogicMgr::kStateLevelOver && game.orangesLeft == 0;
        game.shots = rules.shotStats[0].mShots;
        game.score = rules.score[0];
    }
    Tovi::GetPlayFieldState().Reset();
    return game;
}

}  // namespace

int main(int argc, char** argv) {
    const bool misses = argc > 1 && std::string(argv[1]) == "--misses";
    if (misses) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: level_win_rates [--misses] DATADIR [RUNS] [STAGE|STAGE-LEVEL|NAME...]\n");
        return 2;
    }
    // The game's file layer takes relative paths from its own content folder.
    const std::string dataDir = std::filesystem::absolute(argv[1]).string();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    // The levels to play of each stage chosen, in the order given.
    std::vector<std::pair<int, std::vector<int>>> stages;
    std::vector<std::string> named;
    for (int i = 3; i < argc; ++i) {
        if (std::isalpha(static_cast<unsigned char>(argv[i][0]))) {
            named.push_back(argv[i]);
            continue;
        }
        char* end = nullptr;
        const long s = std::strtol(argv[i], &end, 10);
        const long l = *end == '-' ? std::strtol(end + 1, &end, 10) : 0;
        if (*end != '\0' || s < 1 || s > kStageCount || l < 0 || l > kLevelsPerStage) {
            std::fprintf(stderr, "level_win_rates: no stage or level %s\n", argv[i]);
            return 2;
        }
        if (stages.empty() || stages.back().first != int(s - 1)) stages.push_back({int(s - 1), {}});
        std::vector<int>& levels = stages.back().second;
        if (l == 0)
            for (int level = 0; level < kLevelsPerStage; ++level) levels.push_back(level);
        else
            levels.push_back(int(l - 1));
    }
    if (stages.empty() && named.empty())
        for (int s = 0; s < kStageCount; ++s) stages.push_back({s, {0, 1, 2, 3, 4}});
    const std::string root = dataDir + "/";
    Tovi::PhysObj::SetNoImageLoad(true);
    Tovi::CharacterMgr characters([&](const std::string& name, uint32_t colour) {
        return Tovi::ImageMgr::LoadFromFile(root + name, colour);
    });
    characters.SetFileReader(
        [&](const std::string& path, std::string& out) { return Tovi::Platform::Files::ReadFile(root + path, out, true); });
    const std::string problem = characters.ParseCharacters(Tovi::CharacterMgr::kTablePath);
    if (!problem.empty()) {
        std::fprintf(stderr, "level_win_rates: %s\n", problem.c_str());
        return 1;
    }
    // Plays the level RUNS times and prints its line; the number of games won.
    auto playLevel = [&](const std::string& name, int stage, int level, const std::string& label,
                         bool eachInTurn) {
        int wins = 0, shots = 0, left = 0;
        std::map<std::pair<int, int>, int> missed;
        for (int run = 1; run <= runs; ++run) {
            // The last stage (and a named level) is played with a character of the player's
            // choice: each of them in turn.
            const int character =
                stage < characters.Count() && !eachInTurn ? stage : run % characters.Count();
            const Tovi::CharacterRecord* record = characters.GetRecord(character);
            const Game game =
                Play(dataDir, name, stage, level, character, record ? record->power : 1, uint32_t(run));
            wins += game.won;
            shots += game.shots;
            left += game.orangesLeft;
            for (const Tovi::PointF& p : game.left) ++missed[{int(p.mX), int(p.mY)}];
        }
        std::printf("%-12s %-5s won %3d of %3d (%5.1f %%)  shots %4.1f  oranges left %4.1f\n", name.c_str(),
                    label.c_str(), wins, runs, 100.0 * wins / runs, double(shots) / runs,
                    double(left) / runs);
        if (misses)
            for (const auto& [place, count] : missed)
                std::printf("    left at (%3d, %3d) in %d games\n", place.first, place.second, count);
        std::fflush(stdout);
        return wins;
    };
    try {
        for (const auto& [stage, levels] : stages) {
            int stageWins = 0;
            for (int level : levels) {
                const std::string name = std::string(kStageNames[stage]) + "_" + std::to_string(level + 1);
                stageWins += playLevel(name, stage, level,
                                       std::to_string(stage + 1) + "-" + std::to_string(level + 1), false);
            }
            std::printf("%-12s stage %2d  won %5.1f %% of %d games\n", kStageNames[stage], stage + 1,
                        100.0 * stageWins / (runs * int(levels.size())), runs * int(levels.size()));
            std::fflush(stdout);
        }
        if (!named.empty()) {
            int namedWins = 0;
            for (const std::string& name : named)
                namedWins += playLevel(name, kStageCount - 1, kLevelsPerStage - 1, "", true);
            std::printf("%-12s           won %5.1f %% of %d games\n", "named",
                        100.0 * namedWins / (runs * int(named.size())), runs * int(named.size()));
            std::fflush(stdout);
        }
    } catch (const Tovi::DataReaderException& e) {
        std::fprintf(stderr, "level_win_rates: %s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
