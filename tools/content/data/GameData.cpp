/*
 * Turns hand-written tables of levels, dialogs and challenges into the text of the game's config
 * files, and has the pictures beside them painted. StagesConfig and TrophyConfig only read the
 * constant tables and return a string, so they can run in either order and touch no disk. Level
 * names are built from a stage's theme, but the challenge rules spell them out by hand, so a
 * renamed theme has to be changed in both tables. WriteGameData ties it together: it writes four
 * config files, then passes PaintPlainPictures a callback that saves the pictures under the same
 * folder.
 */
#include "tools/content/data/GameData.h"

#include <cairo.h>

#include <algorithm>
#include <iterator>

#include "glintmoor/screens/StoryPageLayout.h"
#include "tools/content/ImageFile.h"
#include "tools/content/data/BucketPictures.h"
#include "tools/content/data/EditorConfig.h"
#include "tools/content/images/GamePaint.h"
#include "tools/content/images/ScreenPaint.h"

namespace Content {
namespace {

// One level's words. The level's number is not stored: it comes from the entry's place in its
// stage, so swapping two entries also swaps their level files.
struct LevelText {
    // Must not be null: StagesConfig turns it into a std::string without a check. The intro fields
    // below are the ones that may be null.
    const char* title;
    const char* intro;       // the intro dialog's text; null for none
    // Read only when intro is set; a title without an intro text is never written.
    const char* introTitle;  // null for the default title
};

// One stage: its levels in playing order and two story dialogs of two lines each.
struct StageText {
    // First part of the level names, as "lake" in "lake_2". The challenge table repeats these
    // words, so both must change together.
    const char* theme;
    LevelText levels[kLevelsPerStage];
    // Written as StageDialog 1. In the table these lines close the stage, spoken by the friend who
    // hosted it.
    const char* story1[2];
    // Written as StageDialog 2. Up to the last stage, these lines introduce the friend who hosts
    // the next one.
    const char* story2[2];
};

// Order is the stage number: the first entry is written as Stage "1", the eleventh as Stage "11".
// The size is fixed by kStageCount, so a missing entry would still compile and leave null texts
// behind; keep the count and the table in step.
const StageText kStages[kStageCount] = {
    {"meadow",
     {{"First Steps", "Aim with the mouse and click to shoot. Hit every orange peg to clear the level!",
       "Welcome to Zubo"},
      {"Daisy Chain",
       "Pegs you hit light up and vanish when the ball is gone. Plan a path through many of them.", nullptr},
      {"Hill and Dale", "Green pegs wake your character's power. Pim's Super Guide shows much more of your shot.",
       "Powers"},
      {"Clover Patch", "The bucket at the bottom slides back and forth. Land a ball in it for a free ball!",
       "The Bucket"},
      {"Sunny Side", "The sunflower keeps oranges among its seeds. Aim between the petals!", nullptr}},
     {"Pim: Hoo-hoo! Every orange peg in the meadow is gone. I knew you could aim!",
      "Follow the stream down to the lake. A friend of mine is waiting there."},
     {"Bobble: Ribbit! I'm Bobble. My pegs float on the lake like lily pads.",
      "Hit a green peg and my Multiball sends a second ball along with yours!"}},
    {"lake",
     {{"Ripples", "Some pegs hide behind others. Drop the ball through the gaps to reach them.", "Hidden Pegs"},
      {"Lily Pads", "Bobble's Multiball adds a second ball. Two balls, twice the fun!", "Bobble Says"},
      {"Reed Maze", nullptr, nullptr},
      {"Skipping Stones", "A ball that skips along the stone's hops lights up many pegs at once.", nullptr},
      {"Still Water", nullptr, nullptr}},
     {"Bobble: Splendid splashing! Not a single orange pad is left on the lake.",
      "The trees grow tall past the shore. Sahra knows the way through."},
     {"Sahra: Purr... welcome to my forest. The pegs here hide behind the trees.",
      "Wake my Pyramid with a green peg and it bounces lost balls back up."}},
    {"forest",
     {{"Tall Timber", "Bricks are long pegs. Hit one and it lights up just like a round one.", "Bricks"},
      {"Pine Cones", nullptr, nullptr},
      {"Mossy Path", "Land the ball on the path and let it roll: every stone it touches lights up.",
       "Forest Wisdom"},
      {"Owl Hollow", nullptr, nullptr},
      {"Deep Woods", nullptr, nullptr}},
     {"Sahra: Not one orange peg hides in my forest any more. Well played!",
      "The trail climbs to red rocks. Look up at night: a star fell there."},
     {"Zib: Twinkle! I'm Zib, and I fell all the way down to this canyon.",
      "My Space Blast lights up every peg around the green one you hit."}},
    {"canyon",
     {{"Red Rocks", "Slopes of brick roll the ball along and throw it on. Watch where the rocks send it!", "Ramps"},
      {"Echo Valley", "Bank a shot off a cliff and the ball comes right back across the valley.", "Echoes"},
      {"Dusty Trail", nullptr, nullptr},
      {"Arches", nullptr, nullptr},
      {"Sunset Ridge", nullptr, nullptr}},
     {"Zib: Boom! The canyon glows with every peg you lit. I feel at home now.",
      "The wind smells of salt. Let's roll down to the sea!"},
     {"Pippa: Arf arf! Hello from the beach! My pegs ride the waves back and forth.",
      "Hit a green peg and my Flippers toss the ball right back into play."}},
    {"beach",
     {{"Sandcastles", "Moving pegs glide along their paths. Time your shot well!", "On the Move"},
      {"Tide Pools", nullptr, nullptr},
      {"Seashells", nullptr, nullptr},
      {"Boardwalk", nullptr, nullptr},
      {"High Tide", nullptr, nullptr}},
     {"Pippa: What a splash! The whole beach is clear, and I didn't drop a ball.",
      "Wrap up warm: the mountains are next, and they are full of snow."},
     {"Wisp: Boo... oh, sorry! I'm Wisp. The snow here hides wheels of pegs.",
      "With my Spooky Ball, a ball that falls out comes back from the top."}},
    {"snow",
     {{"First Frost", "Some pegs and bricks turn together like a wheel. Open the globe and catch them as they come round!",
       "Turning"},
      {"Snowdrifts", nullptr, nullptr},
      {"Icicle Lane", "A ball that falls out of the field is gone... unless Wisp is with you.", "Spooky"},
      {"Frozen Pond", nullptr, nullptr},
      {"Blizzard", nullptr, nullptr}},
     {"Wisp: Hee hee! Every orange peg has melted away. You're braver than me!",
      "Down the valley a mountain rumbles. A friend of mine is there already."},
     {"Blossom: Hop, hop! I'm Blossom. Even the volcano's hot bumpers can't stop a bunny!",
      "Hit a green peg and my Flower Power lights the orange pegs nearest it."}},
    {"volcano",
     {{"Warm Welcome", "Bumpers never light up, but they throw the ball back harder than it came!", "Bumpers"},
      {"Lava Flow", nullptr, nullptr},
      {"Cinder Steps", "Flower Power lights the orange pegs nearest the green one. Hit a green hidden among them!",
       "Flower Power"},
      {"Smoke Rings", nullptr, nullptr},
      {"Crater Rim", nullptr, nullptr}},
     {"Blossom: Phew, what heat! You cleared the volcano from top to bottom.",
      "Now climb above the smoke. There is a city in the clouds."},
     {"Chip: Ta-da! Welcome to my sky city. Its holes carry the ball far away.",
      "Spin my Lucky Spin wheel with a green peg: it can give any power at all."}},
    {"skycity",
     {{"Cloud Gate", "Holes carry the ball from one place to another. Watch where it comes out!", "Holes"},
      {"Sky Bridges", "A bonus hole takes the ball for points, and the shot ends there. Choose your moment!",
       "Bonus Holes"},
      {"Wind Mills", nullptr, nullptr},
      {"Tower Tops", nullptr, nullptr},
      {"Rainbow Road", nullptr, nullptr}},
     {"Chip: Lucky you... no, clever you! The sky city cheers for every peg you cleared.",
      "Below the clouds there is a glittering cave. Someone fiery lives there."},
     {"Ember: Hello! I'm Ember. In my cave the blocks drift and close the lanes.",
      "Wake my Fireball with a green peg and it burns straight through the pegs."}},
    {"crystals",
     {{"Glimmer",
       "Crystal slabs drift to and fro and rest at each end. Wait for your lane to open, or let a slab send the "
       "ball back up!",
       "Drifting Blocks"},
      {"Geodes", nullptr, nullptr},
      {"Prism Hall", nullptr, nullptr},
      {"Echo Chamber", "Nearly there! Every orange peg still counts, so take your time.", nullptr},
      {"Heart of Stone", nullptr, nullptr}},
     {"Ember: Hot stuff! The crystals ring with every peg you burned away.",
      "The old ruins lie ahead. Someone patient has waited there for ages."},
     {"Shelby: Hello, young friend. The ruins hold a little of all you have learned.",
      "Hit a green peg and my Zen Shot guides your next ball to a better path."}},
    {"ruins",
     {{"Old Steps", nullptr, nullptr},
      {"Broken Columns", nullptr, nullptr},
      {"Hidden Garden", nullptr, nullptr},
      {"Lost Library", nullptr, nullptr},
      {"Keystone", nullptr, nullptr}},
     {"Shelby: Slowly, surely, every stone is still again. Well done.",
      "One garden is left, and it glows only at night. Everyone will be there."},
     {"All your friends: Here we all are! This is the night garden, the last stage.",
      "Each of us lends you a power. Let's light up Zubo together!"}},
    {"nightgarden",
     {{"Moonrise", nullptr, nullptr},
      {"Firefly Dance", nullptr, nullptr},
      {"Starlit Path", nullptr, nullptr},
      {"Midnight Bloom", nullptr, nullptr},
      {"Zubo Dreams", "The very last level! All your friends are watching.", "The Finale"}},
     {"Pim: Hoo-hoo! Look at the night garden shine. Every peg in Zubo is lit at last!",
      "We started out together in my meadow, and now all our friends are here to cheer for you."},
     {"Bobble: Ribbit! The whole valley lights up in your honour. You did it!",
      "Thank you for playing. Zubo will always have a peg for you."}},
};

// Written out in this order, one Tip line each. The array sizes itself, so tips can be added or
// removed without touching a count.
const char* const kTips[] = {
    "Bank shots off the walls reach pegs that hide behind others.",
    "The fewer orange pegs are left, the more each one is worth.",
    "Catch the ball in the bucket for a free ball.",
    "Long shots that light many pegs score style bonuses.",
    "Save your power for the moment it helps the most.",
    "Purple pegs move every turn and are worth a big bonus.",
    "Watch the last orange peg: the camera slows down for it.",
    "Try the Quick Play mode to replay any level you have reached.",
    "Every level can be cleared in more than one way.",
    "A soft shot near the top often rolls down through many pegs.",
    "Green pegs return after you use them in later levels.",
    "Duel a friend or the computer in the Duel mode.",
    "Challenges unlock as you clear the adventure.",
    "Aim for gaps: a ball that slips through rows lights pegs on both sides.",
    "Free balls come from high scores in a single shot too.",
};

// Adds the quotes but escapes nothing, so the texts in the tables must not contain a double quote:
// it would end the quoted value early. Apostrophes and commas are fine inside the quotes.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// One challenge. Its Id is not stored here but counted up while TrophyConfig writes the table.
struct Challenge {
    const char* label;
    const char* desc;
    // When null, no SmallDesc line is written inside the challenge's block, leaving just the one
    // in the page's block.
    const char* smallDesc;  // null: the page's
    // Copied line by line into the file without being checked. Every line, the last one too, must
    // end in a newline, because the loop in TrophyConfig finds its next start from it. Lists run
    // parallel to Levels: with three levels, "Opponents: Chip, None, Blossom" means a duel, a
    // level alone and another duel.
    const char* keys;       // the rule keys, one a line
};

// A themed group of challenges, which TrophyConfig splits over as many screen pages as it needs.
struct Page {
    const char* label;
    const char* desc;
    // Needed for every page, unlike the field of the same name in Challenge: it is quoted without
    // a null check.
    const char* smallDesc;
    // The writer walks all eight places, so a page must fill every one. A shorter list would leave
    // a null label that is then turned into a string.
    Challenge challenges[8];
};

// The order decides both the page order and the ids. The 5 groups of 8 get ids 1 to 40, so "Lake
// Record", first in the second group, is 9. Inserting a challenge shifts the id of each one after
// it; adding it at the very end leaves the others alone.
const Page kPages[] = {
    {"Warm Up",
     "Easy tasks to get a feel for challenges.",
     "A gentle start.",
     {{"Neat and Tidy", "Clear every peg of the level, the blue ones too.", nullptr,
       "Levels: meadow_2\nClearLevel: true\n"},
      {"Fifty Grand", "Score 50,000 points in one level.", "Score 50,000.",
       "Levels: meadow_3\nScoreReq: 50000\n"},
      {"Short Supply", "Clear the level with only five balls.", nullptr, "Levels: lake_1\nBalls: 5\n"},
      {"Surprise Me", "Clear a level chosen at random.", "A random level.", "Levels: rand\n"},
      {"Your Choice", "Pick any level you have reached and score 60,000.", nullptr,
       "Levels: pick\nScoreReq: 60000\n"},
      {"Friendly Match", "Beat Pim in a duel.", "Beat Pim.", "Levels: forest_1\nOpponents: Pim\n"},
      {"Second Chance", "Clear two random levels with two lives.", nullptr, "Levels: rand, rand\nLives: 2\n"},
      {"Light Load", "Clear a level that has only fifteen orange pegs.", nullptr,
       "Levels: canyon_2\nNumOrange: 15\n"}}},
    {"Sharp Shooter",
     "High scores on chosen levels.",
     "Hit the target score.",
     {{"Lake Record", "Score 80,000 points on Lily Pads.", nullptr, "Levels: lake_2\nScoreReq: 80000\n"},
      {"Forest Record", "Score 90,000 points on Mossy Path.", nullptr, "Levels: forest_3\nScoreReq: 90000\n"},
      {"Canyon Record", "Score 100,000 points on Arches.", nullptr, "Levels: canyon_4\nScoreReq: 100000\n"},
      {"Beach Record", "Score 110,000 points on Tide Pools.", nullptr, "Levels: beach_2\nScoreReq: 110000\n"},
      {"Lucky Record", "Score 75,000 points on a random level, avoiding the easy ones.", "Random, 75,000.",
       "Levels: rand2\nScoreReq: 75000\n"},
      {"Picky Record", "Pick a level and score 120,000 points on it.", nullptr,
       "Levels: pick\nScoreReq: 120000\n"},
      {"Keep It Up", "Score 150,000 points over two levels, the score carrying over.", nullptr,
       "Levels: snow_1, snow_2\nScoreReq: 150000\n"},
      {"Fresh Start", "Clear a level, then score 60,000 on the next, starting again from nothing.",
       "Clear, then 60,000.", "Levels: volcano_1, volcano_2\nScoreReq: 60000\nScoreReset: true\n"}}},
    {"Long Haul",
     "Several levels in a row with the balls you have left.",
     "Make every ball count.",
     {{"Meadow Run", "Clear three meadow levels with 15 balls in all.", nullptr,
       "Levels: meadow_1, meadow_4, meadow_5\nBalls: 15\n"},
      {"Lake Run", "Clear three lake levels with 15 balls in all.", nullptr,
       "Levels: lake_3, lake_4, lake_5\nBalls: 15\n"},
      {"Random Run", "Clear three random levels with 20 balls in all.", nullptr,
       "Levels: rand, rand, rand\nBalls: 20\n"},
      {"Wild Run", "Clear three random levels, easy ones left out, with three lives.", nullptr,
       "Levels: rand2, rand2, rand2\nLives: 3\n"},
      {"Chosen Run", "Start on a level of your choice, then two random ones, with 18 balls in all.", nullptr,
       "Levels: pick, rand, rand\nBalls: 18\n"},
      {"Snow Trek", "Clear all five snow levels in a row with three lives.", "The whole stage.",
       "Levels: snow_1, snow_2, snow_3, snow_4, snow_5\nLives: 3\n"},
      {"Hot Trek", "Clear three volcano levels with 20 balls in all and only fifteen orange pegs on each.",
       nullptr, "Levels: volcano_3, volcano_4, volcano_5\nNumOrange: 15\nBalls: 20\n"},
      {"Clean Sweep", "Clear two levels completely with two lives.", nullptr,
       "Levels: skycity_1, skycity_2\nClearLevel: true\nLives: 2\n"}}},
    {"Duels",
     "Beat the computer players one after another.",
     "Win the duel.",
     {{"Frog Fight", "Beat Bobble on the lake.", nullptr, "Levels: lake_2\nOpponents: Bobble\n"},
      {"Cat Fight", "Beat Sahra on hard.", nullptr,
       "Levels: forest_4\nOpponents: Sahra\nOpponentDifficulty: 1\n"},
      {"Star Fight", "Beat Zib on hard.", nullptr,
       "Levels: canyon_3\nOpponents: Zib\nOpponentDifficulty: 1\n"},
      {"Mystery Guest", "Beat a random opponent on a random level.", nullptr,
       "Levels: rand2\nOpponents: Rand\n"},
      {"Tag Team", "Beat Pippa, then Wisp and Ember on hard.", "Three in a row.",
       "Levels: beach_3, snow_4, volcano_2\nOpponents: Pippa, Wisp, Ember\nOpponentDifficulty: 0, 1, 1\n"},
      {"Solo Break", "Beat Chip, then clear a level on your own, then beat Blossom.", nullptr,
       "Levels: crystals_1, crystals_2, skycity_3\nOpponents: Chip, None, Blossom\n"},
      {"Master Turtle", "Beat Shelby on master.", nullptr,
       "Levels: ruins_1\nOpponents: Shelby\nOpponentDifficulty: 2\n"},
      {"Home Ground", "Beat a random master on a level you pick.", nullptr,
       "Levels: pick\nOpponents: Rand\nOpponentDifficulty: 2\n"}}},
    {"Master Class",
     "The hardest tasks in Zubo.",
     "Only for the bravest.",
     {{"Crystal Clear", "Clear Prism Hall completely with seven balls.", nullptr,
       "Levels: crystals_3\nClearLevel: true\nBalls: 7\n"},
      {"Ruin Runner", "Score 250,000 over three ruins levels.", nullptr,
       "Levels: ruins_2, ruins_3, ruins_4\nScoreReq: 250000\n"},
      {"Night Owl", "Clear the night garden with one life.", nullptr,
       "Levels: nightgarden_1, nightgarden_2, nightgarden_3, nightgarden_4, nightgarden_5\n"},
      {"Thin Ice", "Clear five random levels, easy ones left out, with 30 balls.", nullptr,
       "Levels: rand2, rand2, rand2, rand2, rand2\nBalls: 30\n"},
      {"Heavy Load", "Clear a level that has forty orange pegs.", nullptr,
       "Levels: skycity_4\nNumOrange: 40\n"},
      {"Grand Duel", "Beat three masters in a row.", nullptr,
       "Levels: rand, rand, rand\nOpponents: Rand, Rand, Rand\nOpponentDifficulty: 2, 2, 2\n"},
      {"Perfect Pick", "Pick a level and clear it completely with five balls.", nullptr,
       "Levels: pick\nClearLevel: true\nBalls: 5\n"},
      {"Zubo Legend", "Score 200,000 on the last level against Shelby on master.", "The final test.",
       "Levels: nightgarden_5\nScoreReq: 200000\nOpponents: Shelby\nOpponentDifficulty: 2\n"}}},
};

}  // namespace

std::string AdventureLevelName(int stage, int level) {
    // Indexes the table without a range check, so stage must be 0 to 10. The level is only turned
    // into a 1-based number: (0, 4) gives "meadow_5".
    return std::string(kStages[stage].theme) + "_" + std::to_string(level + 1);
}

// Builds the stage table as one string: a block for each stage, then the rules for random picks,
// then the tips.
std::string StagesConfig() {
    std::string out =
        "// The adventure: eleven stages of five levels, their intros and stories, and the tips shown\n"
        "// between levels. Written by the content builder.\n\n";
    for (int s = 0; s < kStageCount; ++s) {
        const StageText& stage = kStages[s];
        // The file counts stages from 1 while the table counts from 0, hence the + 1 here and in
        // the dialog numbers below.
        out += "Stage \"" + std::to_string(s + 1) + "\"\n{\n";
        for (int l = 0; l < kLevelsPerStage; ++l) {
            // For the first level of the first stage this gives: Level: meadow_1, "First Steps".
            out += "\tLevel: " + AdventureLevelName(s, l) + ", " + Quoted(stage.levels[l].title) + "\n";
        }
        // A second pass over the same levels, so that all Level lines of a stage stand before its
        // first Dialog line.
        for (int l = 0; l < kLevelsPerStage; ++l) {
            const LevelText& level = stage.levels[l];
            // Levels without an intro get no line at all, so the Dialog lines can skip numbers:
            // the lake stage has them for 1, 2 and 4.
            if (!level.intro) continue;
            // The leading number ties the dialog to its level within the stage, since the lines
            // themselves are not next to each other.
            out += "\tDialog: " + std::to_string(l + 1) + ", " + Quoted(level.intro);
            // The title is an optional third value; leaving out the comma as well keeps a line
            // without one to two values.
            if (level.introTitle) out += ", " + Quoted(level.introTitle);
            out += "\n";
        }
        // Both lines of a dialog carry the same number, so their order in the file is what tells
        // the first from the second.
        for (const char* line : stage.story1) out += "\tStageDialog: 1, " + Quoted(line) + "\n";
        for (const char* line : stage.story2) out += "\tStageDialog: 2, " + Quoted(line) + "\n";
        out += "}\n\n";
    }
    out += "// Random picks leave out the first stage, except its last level.\n";
    // This number is 1-based like the Stage headings, while AdventureLevelName below takes 0-based
    // values: stage 1 here and stage 0 there are both the meadow.
    out += "ExcludeRandStages: 1\n";
    // Gives "meadow_5", the one meadow level let back in.
    out += "IncludeRandLevels: " + AdventureLevelName(0, 4) + "\n";
    // Gives "nightgarden_5", the finale, which is kept out of random picks although its stage
    // takes part.
    out += "ExcludeRandLevels: " + AdventureLevelName(10, 4) + "\n\n";
    for (const char* tip : kTips) out += "Tip: " + Quoted(tip) + "\n";
    return out;
}

// Builds the challenge table. The page size on screen differs from the group size in kPages, so
// each group is cut into pieces and the pieces are written as pages of their own.
std::string TrophyConfig() {
    std::string out = "// The challenges, page by page. Written by the content builder.\n\n";
    // Declared outside the loops so that ids run on across pages and groups and never repeat.
    int id = 0;
    // The challenge screen shows five challenges to a page: a longer group goes on in a second page.
    constexpr size_t kPerPage = 5;
    for (const Page& page : kPages) {
        // With 8 challenges and 5 to a page, first takes the values 0 and 5: one page of five and
        // one of three.
        for (size_t first = 0; first < std::size(page.challenges); first += kPerPage) {
            // The first piece keeps the plain label and a later one gets " II", as in "Duels" and
            // "Duels II". A group of more than ten would give two pages the same name.
            out += "Page " + Quoted(first == 0 ? std::string(page.label) : std::string(page.label) + " II") +
                   "\n{\n";
            // Both descriptions are repeated on the second page, as each page block stands on its
            // own in the file.
            out += "\tDesc: " + Quoted(page.desc) + "\n";
            out += "\tSmallDesc: " + Quoted(page.smallDesc) + "\n";
            // The min stops the last piece at the end of the array: for first = 5 the loop runs
            // over 5, 6 and 7, not up to 9.
            for (size_t n = first; n < std::min(first + kPerPage, std::size(page.challenges)); ++n) {
                const Challenge& c = page.challenges[n];
                out += "\tTrophy " + Quoted(c.label) + "\n\t{\n";
                // Counted up before use, so the first id is 1 and not 0.
                out += "\t\tId: " + std::to_string(++id) + "\n";
                out += "\t\tDesc: " + Quoted(c.desc) + "\n";
                if (c.smallDesc) out += "\t\tSmallDesc: " + Quoted(c.smallDesc) + "\n";
                // Copied into a std::string for find and substr. The loop below then indents each
                // rule line by two tabs to sit inside the Trophy block.
                std::string keys = c.keys;
                for (size_t at = 0; at < keys.size();) {
                    size_t end = keys.find('\n', at);
                    out += "\t\t" + keys.substr(at, end - at) + "\n";
                    // Steps over the newline. After the last line this equals keys.size(), which
                    // ends the loop; an empty string would skip it altogether.
                    at = end + 1;
                }
                out += "\t}\n";
            }
            out += "}\n\n";
        }
    }
    return out;
}

// Paints one picture at a time and releases it before the next, so few surfaces are alive at once.
// The caller's function decides where a picture goes; nothing here touches the disk.
void PaintPlainPictures(const PictureWriter& write) {
    // Used for the pictures whose surfaces are owned here. The surface is gone once write returns,
    // so a writer that wants it for longer must take its own reference or copy the pixels.
    const auto handOver = [&](const std::string& file, cairo_surface_t* surface) {
        // Cairo may hold back drawing; flushing first means the writer sees finished pixels when
        // it reads the surface's memory.
        cairo_surface_flush(surface);
        write(file, surface);
        cairo_surface_destroy(surface);
    };
    // The figures are plain files beside the table, not manifest resources.
    Game::PaintCharacterFigures(write);
    handOver("levels/level1.png", Screen::PaintFirstLevelPicture());
    // The file name is built from the constant in Bucket, so the name and the painter stay
    // together when either changes.
    handOver(std::string("images/levels/") + Bucket::kBodyImage + ".png", Bucket::PaintBody());
    handOver(std::string("images/levels/") + Bucket::kPyramidImage + ".png", Bucket::PaintPyramid());
    // File numbers start at 1 while the painter takes the 0-based stage: stage 0 becomes number 1
    // and stage 10 becomes number 11.
    for (int stage = 0; stage < kStageCount; ++stage)
        handOver(Tovi::StoryPage::kScenePrefix + std::to_string(stage + 1) + ".jpg", Screen::PaintStoryScene(stage));
}

// Writes the text files first and the pictures after. An exception stops the run where it stands,
// and the files already written stay on disk.
void WriteGameData(const std::string& outDir) {
    WriteBytes(outDir + "/levels/stages.cfg", StagesConfig());
    WriteBytes(outDir + "/levels/trophy.cfg", TrophyConfig());
    WriteBytes(outDir + "/characters/characters.cfg", Game::CharactersConfig());
    WriteBytes(outDir + "/LevelEditor/LevelEditor.cfg", LevelEditorConfig());
    // The paths handed over are relative to the content folder, so the callback puts outDir in
    // front of them; outDir itself is given without a trailing slash.
    PaintPlainPictures([&](const std::string& file, cairo_surface_t* surface) {
        // Cairo's ARGB32 pixels hold colour already multiplied by alpha, so they are converted
        // before they go to the image writer.
        WriteImageFile(outDir + "/" + file, UnpremultipliedPixels(surface));
    });
}

}  // namespace Content
