// The level builder: makes every level of the game through the game's own level writer, reads
// each back through the game's reader and checks it, and paints each level's background.
//
//   levels OUTDIR                 the levels into OUTDIR/levels (after the content builder ran)
//   levels OUTDIR --sheet FILE    also a contact sheet of every level's thumbnail
//   levels OUTDIR --audit AIMS    the shot audit in its full form, with AIMS first shots (2000 for
//                                 the limits below), every game played to its end, and its figures
//                                 printed per level: its pegs, those whose colour the rules deal, the
//                                 oranges it fixes, the share of them two deals keep, and the audit's
//                                 aims, games, shots, stuck-timer shots, shares of first shots that
//                                 rest and that last over 10 s, longest shot and processor time. The
//                                 levels and the sheet are written even when some fail; the run then
//                                 exits with 1
//   levels OUTDIR --audit 0       no shots at all: the levels' other checks only (the bytes written
//                                 are the same; for runs that only compare them)
//   levels OUTDIR --whole N       with --audit: only N of the games go on to their end, spread among
//                                 the aims (the others end after their first shot); a share of the
//                                 full form, held to every limit but the stuck-timer shots' rate
//   levels OUTDIR --after-build   with --audit: plays on only the games the build's share leaves and
//                                 counts their later shots alone, as the full audit test does (the
//                                 build fired every first shot and played its games on)
//   levels OUTDIR --seed S,...    the seeds of the audit's games (their aims and deals), game i played
//                                 from the (i mod n)th of n seeds (printed; by default the build's
//                                 five, kAuditSeeds), so that a failure can be fired again; one seed
//                                 plays every game from it
//   levels OUTDIR --table FILE    with --audit: also writes the per-level figures as the rows of a
//                                 Markdown table (docs/benchmarks.md keeps one)
//   levels OUTDIR --jobs N        checks the levels on N processes (by default one a usable
//                                 processor); the results are the same for any N
//   levels OUTDIR --only A,B      checks, audits and paints only the levels named (every level is
//                                 still made and written), for work on a few levels at a time
//   levels OUTDIR --figures FILE  also writes each audited level's figures to FILE, one line a level
//                                 with a fingerprint of its bytes and the audit's options (AuditShare):
//                                 the build's share of the full audit, which the full audit test
//                                 completes
//
// The shot audit fires first shots one in each of as many equal slices of the launcher's range, at
// a place in its slice drawn from the seed, each starting a game; a game played on to its end fires
// every ball as a player aims it, near an orange still left. An adventure level before the last
// stage is played with its stage's character's power, every other level with each character's
// power in turn. The build runs it with 2000 aims, one game in ten played whole (BuildAudit), its
// games spread over five seeds.
//
// A level fails when its checks find a fault (LevelCheck.h), when two deals share over 60 % of its
// oranges, when a shot of the audit holds the ball in one place until the rules' stuck timer takes
// it (a nest), when over 1 shot in 10,000 reaches that timer at all (the full form; the build's
// share leaves that rate to the full audit test, which adds the shares up), or when over 15 % of its
// first shots come to rest or over 10 % last over 10 s. A level that fails stops the build with the
// level's name and the reason; so do two levels that share too many objects (Likeness). Either way
// the builder prints which two levels share the most.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tools/content/ImageFile.h"
#include "tools/levels/AuditShare.h"
#include "tools/levels/BaseLevel.h"
#include "tools/levels/BonusWell.h"
#include "tools/levels/LevelCheck.h"
#include "tools/levels/LevelRecipes.h"
#include "tools/levels/LevelSet.h"
#include "tools/levels/LevelSheet.h"
#include "tools/levels/Likeness.h"
#include "tools/levels/ShotAudit.h"
#include "tools/levels/StageBackground.h"
#include "tools/levels/StagePowers.h"
#include "tools/levels/Workers.h"
#include "tovi/core/DataReaderException.h"

namespace {

using Tovi::CountedRef;
using Tovi::PhysObj;

// Whether the level is among those named by --only (all when none are).
bool Chosen(const std::string& only, const std::string& name) {
    return only.empty() || only.find("," + name + ",") != std::string::npos;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: levels OUTDIR [--sheet FILE.png] [--audit AIMS [--whole N] [--after-build] [--seed S,...] "
                 "[--table FILE.md]] "
                 "[--jobs N] [--only NAME,...] [--figures FILE]\n");
    return 2;
}

// The bumpers' picture: a glossy brass ring, "images/levels/bumper".
void WriteBumperImage(const std::string& outDir) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* body = cairo_pattern_create_radial(11, 10, 2, 15, 15, 15);
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(body, 0.5, 0.85, 0.6, 0.2);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.45, 0.28, 0.08);
    cairo_arc(cr, 15, 15, 14.5, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_arc(cr, 15, 15, 7, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.9, 0.2, 0.25, 0.9);
    cairo_fill(cr);
    cairo_destroy(cr);
    Content::WritePng(outDir + "/images/levels/bumper.png", Content::UnpremultipliedPixels(surface));
    cairo_surface_destroy(surface);
}

// The fever holes' picture: a deep violet well in a brass rim, lit from below, with a few
// sparks on the rim; the hole's score label is drawn over it by the game.
void WriteBonusHoleImage(const std::string& outDir) {
    const int w = Levels::kBonusHoleWidth, h = Levels::kBonusHoleHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    auto roundedBox = [&](double x, double y, double bw, double bh, double r) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + bw - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + bw - r, y + bh - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + bh - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
    // A rounded box inset from the picture's edges, filled top to bottom through three colours.
    struct Stop {
        double at, r, g, b;
    };
    auto fillBox = [&](double inset, const Stop(&stops)[3]) {
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, inset, 0, h - inset);
        for (const Stop& stop : stops)
            cairo_pattern_add_color_stop_rgb(fill, stop.at, stop.r, stop.g, stop.b);
        roundedBox(inset, inset, w - 2 * inset, h - 2 * inset, (h - 2 * inset) / 2.0);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);
    };
    // The rim, then the well: dark at its mouth, glowing violet at its floor.
    fillBox(1, {{0, 1.0, 0.92, 0.6}, {0.45, 0.8, 0.56, 0.18}, {1, 0.42, 0.25, 0.07}});
    fillBox(5, {{0, 0.04, 0.02, 0.08}, {0.6, 0.16, 0.07, 0.3}, {1, 0.45, 0.25, 0.7}});
    // A shine along the rim's upper edge.
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1.0, 1.0, 0.9, 0.7);
    cairo_move_to(cr, h / 2.0, 2.2);
    cairo_line_to(cr, w - h / 2.0, 2.2);
    cairo_stroke(cr);
    // Sparks on the rim.
    for (int i = 0; i < 5; ++i) {
        const double x = w * (0.12 + 0.19 * i), y = i % 2 ? h - 3.0 : 3.0, r = 2.2;
        cairo_set_source_rgba(cr, 1.0, 1.0, 0.85, 0.95);
        cairo_move_to(cr, x - r, y);
        cairo_line_to(cr, x + r, y);
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x, y + r);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    Content::WritePng(outDir + "/images/levels/" + Levels::kBonusHoleImage + ".png",
                      Content::UnpremultipliedPixels(surface));
    cairo_surface_destroy(surface);
}

// A level made and read back through the game's reader.
struct Made {
    std::string bytes;
    std::vector<CountedRef<PhysObj>> objects;
};

// The wells of the levels' own bonus holes, one picture for each size among them.
void WriteBonusWellImages(const std::string& outDir, const std::vector<Made>& levels) {
    std::set<std::string> written;
    for (const Made& level : levels)
        for (const auto& object : level.objects) {
            const auto* hole = dynamic_cast<const Tovi::Hole*>(object.Get());
            if (!hole || hole->id != Tovi::Hole::kLevelBonusId || !written.insert(hole->imageName).second) continue;
            cairo_surface_t* well = Levels::PaintBonusWell(hole->width, hole->height);
            Content::WritePng(outDir + "/images/levels/" + hole->imageName + ".png", Content::UnpremultipliedPixels(well));
            cairo_surface_destroy(well);
        }
}

// Fails when two levels share more than the limit of their objects, naming each such pair; says
// which two share the most either way.
bool CheckLikeness(const std::vector<Levels::LevelEntry>& entries, const std::vector<Made>& levels) {
    std::vector<Levels::Likeness> likeness;
    for (const Made& level : levels) likeness.push_back(Levels::Likeness::Of(level.objects));
    struct Most {
        Levels::Likeness::Share share;
        size_t a = 0, b = 0;
        void Take(const Levels::Likeness::Share& s, size_t i, size_t j) {
            if (s.shared * share.smaller > share.shared * s.smaller || share.smaller == 0) *this = {s, i, j};
        }
        std::string Text(const std::vector<Levels::LevelEntry>& names) const {
            char text[200];
            std::snprintf(text, sizeof text, "%.1f %% (%s and %s: %d of %d objects)", double(share.Percent()),
                          names[a].name.c_str(), names[b].name.c_str(), share.shared, share.smaller);
            return text;
        }
    } most;
    int pairs = 0;
    bool fine = true;
    for (size_t i = 0; i < levels.size(); ++i) {
        for (size_t j = i + 1; j < levels.size(); ++j) {
            const Levels::Likeness::Share share = likeness[i].With(likeness[j]);
            ++pairs;
            most.Take(share, i, j);
            if (share.TooMuch()) {
                std::fprintf(stderr, "levels: levels %s and %s share %.1f %% of their objects (%d of %d; at most %d %%)\n",
                             entries[i].name.c_str(), entries[j].name.c_str(), double(share.Percent()), share.shared,
                             share.smaller, Levels::kMostSharedPercent);
                fine = false;
            }
        }
    }
    if (pairs > 0)
        std::printf("levels: the most two levels share: %s, of %d pairs\n", most.Text(entries).c_str(), pairs);
    else
        std::printf("levels: the most two levels share: no two levels compared\n");
    return fine;
}

// What a worker hands back for a level: the audit's figures, then what is wrong with the level.
std::string Pack(const Levels::ShotAuditResult& audit, const std::string& problem) {
    return audit.Bytes() + problem;
}

void Unpack(const std::string& packed, Levels::ShotAuditResult& audit, std::string& problem) {
    audit = Levels::ShotAuditResult::FromBytes(packed);
    problem = packed.substr(sizeof audit);
}

double Share(int part, int whole) {
    return 100.0 * part / std::max(whole, 1);
}

// The per-level table of the deal and the audit (--table).
constexpr const char* kTableHead =
    "| level | kept between deals | aims | shots | stuck-timer shots | nests | first shots resting "
    "| first shots over 10 s | longest shot | time |\n"
    "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";

std::string TableRow(const std::string& name, double kept, const Levels::ShotAuditResult& r) {
    char row[256];
    std::snprintf(row, sizeof row, "| %s | %.1f %% | %d | %d | %d | %d | %.1f %% | %.1f %% | %.1f s | %.0f s |\n",
                  name.c_str(), kept, r.firstShots, r.shots, r.timerEnded, r.nests, Share(r.firstRested, r.firstShots),
                  Share(r.firstLong, r.firstShots), r.longestSteps / 100.0, r.seconds);
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, sheetPath, tablePath, only, figuresPath;
    int auditAims = 0, wholeGames = -1, jobs = Levels::UsableProcessors();
    bool noShots = false, afterBuild = false;
    std::vector<uint32_t> seeds = Levels::kAuditSeeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheet") == 0) {
            if (++i >= argc) return Usage();
            sheetPath = argv[i];
        } else if (std::strcmp(argv[i], "--audit") == 0) {
            if (++i >= argc || (auditAims = std::atoi(argv[i])) < 0) return Usage();
            noShots = auditAims == 0;
        } else if (std::strcmp(argv[i], "--whole") == 0) {
            if (++i >= argc || (wholeGames = std::atoi(argv[i])) < 0) return Usage();
        } else if (std::strcmp(argv[i], "--after-build") == 0) {
            afterBuild = true;
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            if (++i >= argc || !Levels::ParseSeeds(argv[i], seeds) || seeds.empty()) return Usage();
        } else if (std::strcmp(argv[i], "--table") == 0) {
            if (++i >= argc) return Usage();
            tablePath = argv[i];
        } else if (std::strcmp(argv[i], "--jobs") == 0) {
            if (++i >= argc || (jobs = std::atoi(argv[i])) <= 0) return Usage();
        } else if (std::strcmp(argv[i], "--figures") == 0) {
            if (++i >= argc) return Usage();
            figuresPath = argv[i];
        } else if (std::strcmp(argv[i], "--only") == 0) {
            if (++i >= argc) return Usage();
            only = std::string(",") + argv[i] + ",";
        } else if (argv[i][0] == '-' || !outDir.empty()) {
            return Usage();
        } else {
            outDir = argv[i];
        }
    }
    if (outDir.empty() || (auditAims == 0 && (wholeGames >= 0 || afterBuild || !tablePath.empty()))) return Usage();
    if (wholeGames < 0 || wholeGames > auditAims) wholeGames = auditAims;
    std::string error;
    const std::vector<Levels::LevelEntry> entries = Levels::ListLevels(outDir, error);
    if (entries.empty()) {
        std::fprintf(stderr, "levels: %s\n", error.empty() ? "no levels named" : error.c_str());
        return 1;
    }
    const std::vector<int> characterPowers = Levels::CharacterPowers(error);
    if (characterPowers.empty()) {
        std::fprintf(stderr, "levels: %s\n", error.c_str());
        return 1;
    }
    Levels::ShotAuditOptions audit = noShots ? Levels::NoShots() : Levels::BuildAudit({});
    if (auditAims > 0) {
        audit.aims = auditAims;
        audit.wholeGames = wholeGames;
        // The full form is whole; fewer games played on, or those after the build's share, are a
        // share of it, whose stuck-timer shots' rate only the whole can judge.
        audit.part = afterBuild || wholeGames < auditAims ? Levels::AuditPart::kShare : Levels::AuditPart::kWhole;
        if (afterBuild) audit.wholeBefore = Levels::kBuildWholeGames;
    }
    audit.seeds = seeds;
    const std::string seedsText = Levels::SeedsText(seeds);
    if (noShots)
        std::printf("levels: no shot audit (--audit 0), the levels' other checks only\n");
    else
        std::printf("levels: shot audit of %d aims a level spread from seeds %s, %d games played to their end%s, "
                    "each stage's power\n",
                    audit.aims, seedsText.c_str(), audit.wholeGames,
                    afterBuild ? " but those the build's share played (their later shots only)" : "");
    const std::vector<CountedRef<PhysObj>> base = Levels::MakeBaseLevel();
    const std::string baseBytes = Tovi::LevelFile::Write(base);
    try {
        std::vector<Made> levels;
        for (const Levels::LevelEntry& entry : entries) {
            Made& level = levels.emplace_back();
            level.bytes = Tovi::LevelFile::Write(Levels::MakeLevel(entry));
            try {
                Tovi::LevelFile::Read(level.bytes, level.objects);
            } catch (const Tovi::DataReaderException& e) {
                std::fprintf(stderr, "levels: level %s does not read back: %s\n", entry.name.c_str(), e.what());
                return 1;
            }
        }
        if (!CheckLikeness(entries, levels)) return 1;
        // Each level is checked (and audited, and its background painted) on a copy read from its
        // bytes, with the object numbers counting on from the same place, so that what one level
        // finds depends on that level alone and not on the workers.
        const int32_t objectNumbers = Tovi::GetPlayFieldState().objectCounter;
        const std::vector<std::string> results = Levels::RunOnWorkers(int(levels.size()), jobs, [&](int i) {
            const Levels::LevelEntry& entry = entries[size_t(i)];
            const Made& made = levels[size_t(i)];
            Levels::ShotAuditResult figures;
            if (!Chosen(only, entry.name)) return Pack(figures, {});
            Tovi::GetPlayFieldState().objectCounter = objectNumbers;
            std::vector<CountedRef<PhysObj>> level, ownBase;
            Tovi::LevelFile::Read(made.bytes, level);
            Tovi::LevelFile::Read(baseBytes, ownBase);
            Levels::ShotAuditOptions options = audit;
            options.powers = Levels::StagePowers(entry, characterPowers);
            const std::string problem = Levels::CheckBuiltLevel(level, ownBase, options, &figures);
            if (problem.empty() && entry.theme >= 0) {
                cairo_surface_t* back = Levels::PaintBackground(entry.theme, Levels::NameSeed(entry.name));
                Content::WriteJpeg(outDir + "/levels/" + entry.name + ".jpg", Content::UnpremultipliedPixels(back));
                cairo_surface_destroy(back);
            }
            return Pack(figures, problem);
        });
        bool fine = true;
        Levels::ShotAuditResult total;
        std::string tableRows, figures;
        for (size_t i = 0; i < levels.size(); ++i) {
            Levels::ShotAuditResult r;
            std::string problem;
            Unpack(results[i], r, problem);
            if (!problem.empty()) {
                std::fprintf(stderr, "levels: level %s: %s\n", entries[i].name.c_str(), problem.c_str());
                fine = false;
            }
            if (noShots || r.shots == 0) continue;
            // The level's figures with the bytes and the options they were fired at: the build's share
            // of the full audit, which the full audit test completes.
            Levels::AuditShare share;
            share.level = entries[i].name;
            share.fingerprint = Levels::Fingerprint(levels[i].bytes);
            share.options = audit;
            share.options.powers = Levels::StagePowers(entries[i], characterPowers);
            share.result = r;
            figures += share.Line() + "\n";
            if (auditAims == 0) continue;
            int pegs = 0, variable = 0, oranges = 0;
            for (const auto& object : levels[i].objects) {
                if (!object->pegInfo) continue;
                ++pegs;
                variable += object->pegInfo->variable;
                oranges += !object->pegInfo->variable && object->pegInfo->pegType == Tovi::PegInfo::kGoal;
            }
            const double kept = Levels::KeptBetweenDeals(levels[i].objects);
            std::printf("%-14s pegs %3d variable %3d fixed oranges %2d kept %4.1f %% aims %4d games %4d shots %5d "
                        "timer %d nests %d first rested %4.1f %% over 10 s %4.1f %% longest %4.1f s unended %d "
                        "caught %4d rested %4d deep %d (%.1f px) silent %d wedged %d time %.1f s\n",
                        entries[i].name.c_str(), pegs, variable, oranges, kept, r.firstShots, r.games, r.shots,
                        r.timerEnded, r.nests, Share(r.firstRested, r.firstShots), Share(r.firstLong, r.firstShots),
                        r.longestSteps / 100.0, r.unended, r.caught, r.rested, r.deepSteps, double(r.deepest),
                        r.silentPasses, r.wedgedFast, r.seconds);
            tableRows += TableRow(entries[i].name, kept, r);
            total.Add(r);
        }
        // A level that fails stops the build before any level is written; an audit run on a copy of
        // the content writes them all and the sheet, to look at, and fails at the end.
        if (!fine && auditAims == 0) return 1;
        Levels::LevelSheet sheet(int(entries.size()), outDir);
        for (size_t i = 0; i < levels.size(); ++i) {
            const Levels::LevelEntry& entry = entries[i];
            Content::WriteBytes(outDir + "/levels/" + entry.name + ".dat", levels[i].bytes);
            if (!sheetPath.empty()) sheet.Add(entry.name, entry.theme, Levels::NameSeed(entry.name), levels[i].objects);
        }
        if (!figuresPath.empty()) Content::WriteBytes(figuresPath, figures);
        if (auditAims > 0) {
            std::printf("all            aims %d games %d shots %d timer %d nests %d first rested %.1f %% over 10 s "
                        "%.1f %% longest %.1f s unended %d caught %d rested %d deep %d silent %d wedged %d steps %lld, "
                        "%.0f s of work (seeds %s)\n",
                        total.firstShots, total.games, total.shots, total.timerEnded, total.nests,
                        Share(total.firstRested, total.firstShots), Share(total.firstLong, total.firstShots),
                        total.longestSteps / 100.0, total.unended, total.caught, total.rested, total.deepSteps,
                        total.silentPasses, total.wedgedFast, (long long)total.steps, total.seconds,
                        seedsText.c_str());
            if (!tablePath.empty()) Content::WriteBytes(tablePath, std::string(kTableHead) + tableRows);
        }
        if (!sheetPath.empty() && !sheet.Save(sheetPath)) {
            std::fprintf(stderr, "levels: cannot write %s\n", sheetPath.c_str());
            return 1;
        }
        WriteBumperImage(outDir);
        WriteBonusHoleImage(outDir);
        WriteBonusWellImages(outDir, levels);
        // Written last: the base level stands for the whole set in the build.
        Content::WriteBytes(outDir + "/levels/_base.dat", baseBytes);
        if (!fine) {
            std::fprintf(stderr, "levels: levels fail their checks (the shot audit's seeds %s)\n", seedsText.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levels: %s\n", e.what());
        return 1;
    }
    return 0;
}
