// Real shots on a shipped level, played through the application with the built content: what the
// rules show of them (their floating texts and effects) is read back as the player would meet it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/Effect.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/TextFontIds.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/GlintDialog.h"
#include "support/SanitizerShare.h"
#include "support/TempDir.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageLib/Image.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/Dialog.h"
#include "tovi/widgets/ResourceManager.h"
#include "tools/levels/LevelSet.h"
#include "tools/levels/StagePowers.h"
#include "tools/levels/Workers.h"
#include "tools/meter/Loudness.h"
#include "tovi/platform/sdl/MusicPlayer.h"
#include "tovi/widgets/AudioTestSupport.h"
#include "tovi/widgets/BassMusicInterface.h"
#include "tovi/widgets/DSoundManager.h"
#include "tovi/widgets/ResourceTestSupport.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/widgets/WidgetTestSupport.h"

using namespace Tovi;

namespace {

const std::filesystem::path kShotsContent = ZUBO_BUILT_CONTENT;

// The sounds the board starts, by resource id.
class StartedSounds : public ZuboTest::FakeSoundManager {
public:
    SoundInstance* NewInstance(int id) override {
        started.push_back(id);
        return nullptr;
    }
    std::vector<int> started;
};

class ShotsApp : public GlintmoorApp {
public:
    ShotsApp() {
        mRegistryKey = "Test\\Shots";
        mSoundManager = sounds = new StartedSounds();
    }
    ~ShotsApp() override {
        mCurrentPlayer = nullptr;
        CloseAllScreens(true);
        for (int i = 0; i < 10; ++i) mWidgetManager->RunUpdate();
        ProcessDeferredDeletes();
    }
    void FatalErrorNarrow(const std::string& text) override { errors.push_back(text); }
    void LoadEverything() {
        ASSERT_TRUE(mResourceManager->LoadManifest("properties/resources.xml"));
        ASSERT_TRUE(mResourceManager->LoadGroup("Init"));
        ASSERT_TRUE(ExtractInitResources(*mResourceManager));
        LoadingThreadBody();
        LoadDataFiles();
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    void SetProfile(PlayerInfo* profile) { mCurrentPlayer = profile; }

    StartedSounds* sounds = nullptr;
    std::vector<std::string> errors;
    ZuboTest::ScopedTestFonts fonts;
};

// A floating text as it was first seen, and every wording it showed after.
struct SeenText {
    FloatingText first;
    std::vector<std::string> wordings;
    int firstUpdate = 0, lastUpdate = 0;
    int moveKeys = 0;
    float lastMoveX = 0, lastMoveY = 0;
    int lastLifetime = 0;
};

std::string Wording(const FloatingText& text) {
    std::string joined;
    for (size_t i = 0; i < text.lines.size(); ++i) joined += (i ? "\n" : "") + text.lines[i];
    return joined;
}

// The texts of a board, looked at after every update.
class TextWatch {
public:
    void Look(FloatingTextMgr& texts, int update) {
        for (FloatingText& text : texts.texts) {
            auto [it, added] = seen.try_emplace(text.id);
            SeenText& s = it->second;
            if (added) {
                CopyLooks(text, s.first);
                s.firstUpdate = update;
                order.push_back(text.id);
            }
            const std::string now = Wording(text);
            if (s.wordings.empty() || s.wordings.back() != now) s.wordings.push_back(now);
            s.lastUpdate = update;
            s.moveKeys = int(text.moveKeys.size());
            if (!text.moveKeys.empty()) {
                s.lastMoveX = text.moveKeys.back().x;
                s.lastMoveY = text.moveKeys.back().y;
            }
            s.lastLifetime = text.lifetime;
        }
    }
    // The texts first shown with this wording, in the order they came.
    std::vector<const SeenText*> Find(const std::string& wording) const {
        std::vector<const SeenText*> found;
        for (int id : order) {
            const SeenText& s = seen.at(id);
            if (!s.wordings.empty() && s.wordings.front() == wording) found.push_back(&s);
        }
        return found;
    }
    const SeenText* ById(int id) const {
        auto it = seen.find(id);
        return it == seen.end() ? nullptr : &it->second;
    }

    std::map<int, SeenText> seen;
    std::vector<int> order;

private:
    static void CopyLooks(const FloatingText& from, FloatingText& to) {
        to.lines = from.lines;
        to.scaleKeys = from.scaleKeys;
        to.hAlign = from.hAlign;
        to.vAlign = from.vAlign;
        to.id = from.id;
        to.font = from.font;
        to.colour = from.colour;
        to.lifetime = from.lifetime;
        to.age = from.age;
        to.blinkSteps = from.blinkSteps;
        to.fadeIn = from.fadeIn;
        to.fadeOut = from.fadeOut;
        to.layer = from.layer;
        to.x = from.x;
        to.y = from.y;
        to.vx = from.vx;
        to.vy = from.vy;
        to.followTarget = from.followTarget;
    }
};

// The application with a quick-play or duel game on a shipped level, played by mouse and keys.
class ShotsOnAShippedLevel : public ::testing::Test {
protected:
    static constexpr int kStage = 2, kLevel = 2;

    void SetUp() override {
        Platform::Paths::SetUserDir(user.Path());
        Platform::Paths::SetContentDir(kShotsContent);
        GetPlayFieldState().Reset();
        SeedRandom(11);
        app.LoadEverything();
        profile.mName = "Tester";
        profile.mFurthestStage = 10;
        profile.mFurthestLevel = 4;
        profile.mShowDuelRules = false;
        profile.mDuelVsComputer = false;
        app.SetProfile(&profile);
    }
    void TearDown() override {
        app.SetProfile(nullptr);
        app.CloseAllScreens(true);
        GetPlayFieldState().Reset();
        Platform::Paths::SetUserDir({});
        Platform::Paths::SetContentDir({});
    }

    // A board in the game mode on a level (the test's own by default), played up to the first aim.
    Board& Start(int mode, int stage = kStage, int level = kLevel) {
        app.mGameMode = mode;
        app.SetCurrentLevel(stage, level);
        app.ShowBoard(true);
        Board* board = app.mBoard;
        EXPECT_NE(board, nullptr);
        PlayToAim(*board);
        return *board;
    }
    void Update() {
        app.UpdateApp();
        ++updates;
        if (app.mBoard) texts.Look(*app.mBoard->floatingTextMgr, updates);
        AfterUpdate();
    }
    // What a fixture does after each update of the application.
    virtual void AfterUpdate() {}
    // Updates until the player may fire, past the dialogs of the level's start.
    void PlayToAim(Board& board) {
        const LogicMgr& rules = *board.logicMgr;
        for (int i = 0; i < 5000; ++i) {
            if (rules.state == LogicMgr::kStateAiming && rules.fireLock == 0) return;
            if (auto* dialog = dynamic_cast<GlintDialog*>(app.GetDialog(GlintmoorApp::kCharacterDialogId)))
                if (!dialog->IsSliding()) dialog->OnButtonRelease(Dialog::kYesButton);
            Update();
        }
        FAIL() << "the board never came to aim; state " << rules.state;
    }
    // The mouse over a point of the field: the launcher turns to it.
    void Point(Board& board, float x, float y) {
        mouseX = board.field.mX + int(x);
        mouseY = board.field.mY + int(y);
        app.mWidgetManager->OnMouseMove(mouseX, mouseY);
        // Turned, and at rest long enough that a click fires along the new aim.
        Gun& gun = *board.gun;
        for (int i = 0; i < 200 && (i < 2 || std::fabs(gun.aim - board.logicMgr->aimAngle) > 1e-5f); ++i)
            Update();
        for (int i = 0; i < 30; ++i) Update();
    }
    void Click() {
        app.mWidgetManager->OnMouseDown(mouseX, mouseY, 1);
        app.mWidgetManager->OnMouseUp(mouseX, mouseY, 1);
    }
    // Fires at a peg and plays until the player aims again (or the level ends); every update in
    // between is looked at by watch (when given) before the next.
    template <typename Watch>
    void Shoot(Board& board, const PhysObj& peg, Watch watch) {
        const PointF centre = peg.Centre();
        Point(board, centre.mX, centre.mY);
        const LogicMgr& rules = *board.logicMgr;
        Click();
        for (int i = 0; i < 20000; ++i) {
            Update();
            watch();
            if (i > 10 && rules.state == LogicMgr::kStateAiming && rules.fireLock == 0) return;
            if (rules.state == LogicMgr::kStateLevelOver) return;
        }
        FAIL() << "the shot never ended; state " << rules.state;
    }
    void Shoot(Board& board, const PhysObj& peg) {
        Shoot(board, peg, [] {});
    }
    void Type(const std::string& keys) {
        for (char ch : keys) app.mWidgetManager->OnChar(ch);
    }
    // The unlit peg of a type nearest to or farthest from a point.
    static PhysObj* PegOfType(Board& board, int type, float x, float y, bool farthest) {
        PhysObj* best = nullptr;
        float bestDistance = 0;
        for (const auto& peg : board.logicMgr->pegs) {
            if (!peg->visible || peg->pegInfo->lit || peg->pegInfo->pegType != type) continue;
            const PointF c = peg->Centre();
            const float d = Distance(c.mX, c.mY, x, y);
            if (!best || (farthest ? d > bestDistance : d < bestDistance)) {
                best = peg.Get();
                bestDistance = d;
            }
        }
        return best;
    }

    ZuboTest::TempDir user;
    ShotsApp app;
    PlayerInfo profile;
    TextWatch texts;
    int updates = 0;
    int mouseX = 0, mouseY = 0;
};

// How far along the barrel, from the launcher's pivot, the launcher's drawing shows its loaded
// ball: the farthest pixel the ball changes in it (the cover may hide its back); false when it
// changes none.
bool LoadedBallReach(Board& board, float& reach) {
    Ball* ball = board.gun->loadedBall.Get();
    if (!ball) return false;
    // The 200 pixels square of the screen around the launcher.
    const int w = 200, h = 200, sx = 300;
    std::vector<uint32_t> pictures[2];
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> black(size_t(w * h), 0xFF000000u);
        MemoryImage screen;
        screen.SetPixels(black.data(), w, h, false);
        Graphics g(&screen);
        g.Translate(-sx, 0);
        Graphics fieldG(g);
        fieldG.Translate(board.field.mX, board.field.mY);
        const bool shown = ball->visible;
        ball->visible = pass == 0;
        board.characterMgr->DrawField(fieldG, g, &board);
        ball->visible = shown;
        pictures[pass].assign(screen.GetPixels(), screen.GetPixels() + w * h);
    }
    const float px = board.gun->pivotX + float(board.field.mX),
                py = board.gun->pivotY + float(board.field.mY);
    const float length = Distance(px, py, ball->x + float(board.field.mX), ball->y + float(board.field.mY));
    const float ux = (ball->x + float(board.field.mX) - px) / length,
                uy = (ball->y + float(board.field.mY) - py) / length;
    bool changed = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pictures[0][size_t(y * w + x)] != pictures[1][size_t(y * w + x)]) {
                const float along = (float(x + sx) + 0.5f - px) * ux + (float(y) + 0.5f - py) * uy;
                reach = changed ? std::max(reach, along) : along;
                changed = true;
            }
    return changed;
}

// The board as the player sees it, kept in test-artifacts/shots/ to look at.
void SavePicture(Board& board, const std::string& name) {
    std::vector<uint32_t> black(800 * 600, 0xFF000000u);
    MemoryImage screen;
    screen.SetPixels(black.data(), 800, 600, false);
    Graphics g(&screen);
    board.Draw(g);
    board.PaintOverlay(&g);
    const std::filesystem::path folder = std::filesystem::current_path() / "test-artifacts" / "shots";
    std::filesystem::create_directories(folder);
    auto picture = ImageLib::Image::Create(800, 600);
    std::copy(screen.GetPixels(), screen.GetPixels() + 800 * 600, picture->GetBits());
    EXPECT_TRUE(ImageLib::SavePNGFile((folder / (name + ".png")).string(), *picture));
}

bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Shots at the purple peg: each peg hit shows its points, the purple one its boost, and the shot's
// summary counts the pegs and the score up as they pop, then flies to the player's score; a
// tripled shot's summary says so and shows the total.
TEST_F(ShotsOnAShippedLevel, PegHitsShowTheirPointsAndTheSummaryCountsUpAndFliesToTheScore) {
    Board& board = Start(2);
    LogicMgr& rules = *board.logicMgr;
    InterfaceMgr& display = *board.interfaceMgr;
    struct Shot {
        int pegs = 0;
        int line1 = 0, line2 = 0;
        int posted = 0;
        int scoreHold = 0;
        bool tripled = false;
    };
    std::vector<Shot> shots;
    bool summaryChecked = false, picture = false, flightPicture = false, startPicture = false;
    // How far along the barrel the loaded ball shows at each value of the fire lock as a turn
    // starts (-1: not at all), a map a shot: within a shot the launcher keeps its aim, and how far
    // the ball's pixels reach depends a little on the aim.
    std::vector<std::map<int, std::vector<float>>> loadedBall;
    const auto lookAtLauncher = [&] {
        if (rules.state != LogicMgr::kStateAiming || !board.gun->loadedBall) return;
        float reach = -1;
        LoadedBallReach(board, reach);
        loadedBall.back()[rules.fireLock].push_back(reach);
    };
    // The lucky spin's Score Tripler, won now: the next turn's shot counts three times.
    rules.ApplySpinPrize(LogicMgr::kSpinTripler);
    const auto tripledShot = [&shots]() -> const Shot* {
        for (const Shot& shot : shots)
            if (shot.tripled) return &shot;
        return nullptr;
    };
    for (int turn = 0; turn < 8 && !(summaryChecked && !texts.Find("Point Boost!").empty() && tripledShot());
         ++turn) {
        PhysObj* purple = PegOfType(board, PegInfo::kScore, 0, 0, false);
        ASSERT_NE(purple, nullptr) << "turn " << turn;
        Shot shot;
        loadedBall.emplace_back();
        int before = rules.score[0];
        int state = rules.state;
        Shoot(board, *purple, [&] {
            if (!flightPicture && rules.state == LogicMgr::kStateBallInPlay && rules.pegsLitThisShot >= 5) {
                SavePicture(board, "shot-points");
                flightPicture = true;
            }
            const SeenText* counting = texts.ById(rules.pointsTextId);
            const FloatingText* first = board.floatingTextMgr->FindText(rules.pointsTextId);
            if (!startPicture && rules.state == LogicMgr::kStateShotSummary && counting &&
                counting->wordings.size() == 1 && first && first->age >= first->fadeIn) {
                SavePicture(board, "summary-from-none");
                startPicture = true;
            }
            if (!picture && rules.state == LogicMgr::kStateShotSummary && rules.pegsLitThisShot >= 3 &&
                counting && int(counting->wordings.size()) == rules.pegsLitThisShot / 2 + 1) {
                SavePicture(board, "summary-counting");
                picture = true;
            }
            if (state == LogicMgr::kStateBallInPlay && rules.state == LogicMgr::kStateShotSummary) {
                shot.pegs = rules.pegsLitThisShot;
                shot.line1 = rules.pointsTextId;
                shot.line2 = rules.summaryTextId;
                shot.tripled = rules.tripleActive;
                // A style shot's bonus went to the score during the flight, under its own words:
                // the summary posts the rest.
                before = rules.score[0];
            }
            if (state == LogicMgr::kStateShotSummary && rules.state == LogicMgr::kStateAfterScore) {
                shot.posted = rules.score[0] - before;
                shot.scoreHold = display.scoreHold;
            }
            state = rules.state;
            lookAtLauncher();
        });
        shots.push_back(shot);
        if (shot.pegs < 3 || summaryChecked || shot.tripled) continue;
        summaryChecked = true;
        SCOPED_TRACE(testing::Message() << "turn " << turn << ", " << shot.pegs << " pegs");
        // Both lines stand still with their tops at their places until the score is posted.
        const SeenText* line1 = texts.ById(shot.line1);
        const SeenText* line2 = texts.ById(shot.line2);
        ASSERT_TRUE(line1 && line2);
        for (const SeenText* line : {line1, line2}) {
            EXPECT_EQ(line->first.vAlign, -1);
            EXPECT_EQ(line->first.vy, 0.0f);
            EXPECT_EQ(line->first.lifetime, 100000);
            EXPECT_EQ(line->first.fadeIn, 20);
            EXPECT_EQ(line->first.x, 330.0f);
        }
        EXPECT_EQ(line1->first.font, kFontOverload16Outline);
        EXPECT_EQ(line2->first.font, kFontOverload24Outline);
        EXPECT_EQ(line1->first.y, 150.0f);
        EXPECT_EQ(line2->first.y, 170.0f);
        // Line 1 counts the pegs one by one from none (never a bare "x Pegs"); line 2, empty at
        // first, counts the score up to what is posted.
        ASSERT_EQ(int(line1->wordings.size()), shot.pegs + 1);
        const std::string points = line1->wordings.front().substr(0, line1->wordings.front().find(" x "));
        EXPECT_EQ(line1->wordings.front(), points + " x 0 Pegs");
        for (int k = 1; k <= shot.pegs; ++k)
            EXPECT_EQ(line1->wordings[size_t(k)],
                      points + " x " + std::to_string(k) + (k == 1 ? " Peg" : " Pegs"));
        ASSERT_EQ(int(line2->wordings.size()), shot.pegs + 1);
        EXPECT_EQ(line2->wordings.front(), "");
        EXPECT_EQ(line2->wordings.back(), FormatWithCommas(shot.posted));
        // Then line 2 flies to player 1's score, which holds until it has arrived.
        EXPECT_EQ(line2->lastMoveX, 170.0f);
        EXPECT_EQ(line2->lastMoveY, -60.0f);
        EXPECT_GE(shot.scoreHold, 100);
    }
    EXPECT_TRUE(summaryChecked) << "no shot lit three pegs";
    const Shot* tripled = tripledShot();
    ASSERT_NE(tripled, nullptr);
    const SeenText* tripledLine1 = texts.ById(tripled->line1);
    const SeenText* tripledLine2 = texts.ById(tripled->line2);
    ASSERT_TRUE(tripledLine1 && tripledLine2);
    EXPECT_EQ(tripledLine1->wordings.back(), "Score Tripled!");
    ASSERT_GE(tripledLine2->wordings.size(), 2u);
    EXPECT_EQ(tripledLine2->wordings.back(), FormatWithCommas(tripled->posted));
    EXPECT_EQ(tripledLine2->wordings[tripledLine2->wordings.size() - 2],
              FormatWithCommas(tripled->posted / 3));

    // The next ball is out of sight while the tube shoots it up and the lock counts to 25, then
    // slides forward along the barrel, 2 pixels a step, into its place at the muzzle.
    const Ball& ball = *board.gun->loadedBall;
    ASSERT_FALSE(loadedBall.back()[0].empty());
    EXPECT_NEAR(loadedBall.back()[0].back(), Distance(board.gun->pivotX, board.gun->pivotY, ball.x, ball.y) + ball.radius,
                1.5f);
    for (int lock = 1; lock <= 29; ++lock) {
        SCOPED_TRACE(testing::Message() << "fire lock " << lock);
        bool seen = false;
        for (auto& shot : loadedBall) {
            if (shot[0].empty()) continue;
            const float rest = shot[0].back();
            for (float reach : shot[lock]) {
                EXPECT_NEAR(reach, lock <= 25 ? -1 : rest - float(60 - 2 * lock), 1.5f);
                seen = true;
            }
        }
        EXPECT_TRUE(seen);
    }

    // Every peg's points in the rules' font, top-anchored at the peg, still, fading out.
    int pointTexts = 0;
    for (const auto& [id, seen] : texts.seen) {
        if (!AllDigits(seen.wordings.front())) continue;
        ++pointTexts;
        EXPECT_EQ(seen.first.font, kFontOverload12Outline);
        EXPECT_EQ(seen.first.lifetime, 50);
        EXPECT_EQ(seen.first.vAlign, -1);
        EXPECT_EQ(seen.first.vy, 0.0f);
        EXPECT_EQ(seen.first.fadeOut, 10);
        EXPECT_EQ(seen.first.colour, 0xffff00);
    }
    int pegs = 0;
    for (const Shot& shot : shots) pegs += shot.pegs;
    EXPECT_EQ(pointTexts, pegs);
    const std::vector<const SeenText*> boosts = texts.Find("Point Boost!");
    ASSERT_FALSE(boosts.empty());
    for (const SeenText* boost : boosts) {
        EXPECT_EQ(boost->first.font, kFontOverload12Outline);
        EXPECT_EQ(boost->first.colour, 0xff88ff);
        EXPECT_EQ(boost->first.vy, -0.5f);
        EXPECT_EQ(boost->first.age, -35);
        EXPECT_EQ(boost->first.fadeOut, 10);
    }

    // A font that is no text font is an error said in the log, never another font.
    std::string logged;
    Platform::Log::SetSink([&logged](std::string_view text) { logged += text; });
    const FloatingText& wrong = rules.AddFloatingText("Oops", 0, 0, 5);
    Platform::Log::SetSink(nullptr);
    EXPECT_EQ(wrong.font, 5);
    EXPECT_NE(logged.find("\"Oops\" names font 5"), std::string::npos) << logged;
}

// The last orange peg: goal sparkles over the display, then the fever's tally counts the shot up
// under "Fever Score" and cashes in every ball of the tube for 5000.
TEST_F(ShotsOnAShippedLevel, TheFeverTallyCountsUnderItsTitleAndCashesInTheTubesBalls) {
    Board& board = Start(2);
    LogicMgr& rules = *board.logicMgr;
    board.debugMgr->SetLimitDigit(1);  // the developer keys' limits: one orange peg left,
    board.debugMgr->SetLimitDigit(0);  // and no other peg
    ASSERT_EQ(rules.orangePegs.size(), 1u);
    ASSERT_TRUE(rules.otherPegs.empty());
    PhysObj* last = rules.orangePegs.begin()->Get();
    bool fever = false;
    int sparkles = 0, sparklesOnLayer2 = 0;
    int tube = -1, tallyId = 0, titleId = 0, posted = 0, postedAt = 0, before = rules.score[0];
    int cashedPicture = 0;
    int state = rules.state;
    Shoot(board, *last, [&] {
        if (rules.fever && !fever) {
            fever = true;
            for (int layer = Effect::kMinLayer; layer <= Effect::kMaxLayer; ++layer)
                for (const Effect& e : board.effectMgr->Layer(layer)) {
                    if (e.kind != 4) continue;
                    ++sparkles;
                    sparklesOnLayer2 += e.layer == 2 && e.duration == 300 ? 1 : 0;
                }
        }
        if (const SeenText* counting = texts.ById(tallyId); counting && counting->wordings.size() == 6)
            SavePicture(board, "fever-tally");
        if (texts.Find("+5000").size() == 2 && cashedPicture++ == 0) SavePicture(board, "fever-cash-in");
        if (titleId == 0 && rules.pointsTextId != 0 && rules.state == LogicMgr::kStateShotSummary) {
            titleId = rules.pointsTextId;
            tallyId = rules.summaryTextId;
            tube = board.interfaceMgr->TubeCount();
        }
        if (state == LogicMgr::kStateShotSummary && rules.state == LogicMgr::kStateAfterScore) {
            posted = rules.score[0] - before;
            postedAt = updates;
        }
        state = rules.state;
    });
    ASSERT_TRUE(fever);
    EXPECT_EQ(sparkles, 10);
    EXPECT_EQ(sparklesOnLayer2, 10);

    const SeenText* title = texts.ById(titleId);
    const SeenText* tally = texts.ById(tallyId);
    ASSERT_TRUE(title && tally);
    EXPECT_EQ(title->wordings.front(), "Fever Score");
    for (const SeenText* text : {title, tally}) {
        EXPECT_EQ(text->first.font, kFontOverload24Grad2);
        EXPECT_EQ(text->first.vAlign, -1);
        EXPECT_EQ(text->first.vy, 0.0f);
        EXPECT_EQ(text->first.lifetime, 100000);
        // Both stay the whole tally, up to the posting of the score.
        EXPECT_GE(text->lastUpdate, postedAt);
    }
    ASSERT_EQ(title->first.scaleKeys.size(), 2u);
    EXPECT_EQ(title->first.scaleKeys[0].scale, 5.0f);
    EXPECT_EQ(title->first.scaleKeys[0].step, 0);
    EXPECT_EQ(title->first.scaleKeys[1].scale, 1.0f);
    EXPECT_EQ(title->first.scaleKeys[1].step, 30);
    // The tally's one line counts up from nothing to the score posted, every ball of the tube
    // cashed in.
    ASSERT_GE(tally->wordings.size(), 3u);
    EXPECT_EQ(tally->wordings.front(), "");
    EXPECT_EQ(tally->wordings.back(), FormatWithCommas(posted));
    const std::vector<const SeenText*> cashed = texts.Find("+5000");
    ASSERT_GT(tube, 0);
    EXPECT_EQ(int(cashed.size()), tube);
    const std::string beforeCash = FormatWithCommas(posted - 5000 * tube);
    EXPECT_NE(std::find(tally->wordings.begin(), tally->wordings.end(), beforeCash), tally->wordings.end());
    for (const SeenText* bonus : cashed) {
        EXPECT_EQ(bonus->first.font, kFontOverload12Outline);
        EXPECT_EQ(bonus->first.vx, 0.0f);
        EXPECT_EQ(bonus->first.vy, -1.0f);
        EXPECT_EQ(bonus->first.fadeOut, 10);
        EXPECT_EQ(bonus->first.lifetime, 100);
    }
}

// A duel shot that lights many pegs and no orange one shows "No Orange" and "-25%" only once its
// pegs have popped, with the penalty's sound and a quarter of the score gone; a ball that drops into
// the bucket without a peg says so where it fell.
TEST_F(ShotsOnAShippedLevel, ADuelShotWithoutAnOrangeShowsItsPenaltyAfterItsPopsAndATotalMissStaysPut) {
    Board& board = Start(3);
    LogicMgr& rules = *board.logicMgr;
    ASSERT_TRUE(rules.duel);
    const int player = rules.currentPlayer;
    rules.score[player] = 10000;
    board.debugMgr->SetLimitDigit(1);  // one orange peg left, far from the shot
    ASSERT_EQ(rules.orangePegs.size(), 1u);
    const PointF orange = rules.orangePegs.begin()->Get()->Centre();
    PhysObj* target = PegOfType(board, PegInfo::kNormal, orange.mX, orange.mY, true);
    ASSERT_NE(target, nullptr);
    int line1 = 0, line2 = 0, shownWhilePopping = 0, pops = 0;
    int state = rules.state;
    Shoot(board, *target, [&] {
        // Once the ball lights its first peg, as many more light as a blast would, far from the
        // orange one: eighteen pegs take longer to pop than the texts' usual lifetime.
        if (rules.state == LogicMgr::kStateBallInPlay && rules.pegsLitThisShot > 0 && !board.balls.empty()) {
            for (const auto& peg : rules.pegs) {
                if (rules.pegsLitThisShot >= 18) break;
                const PointF c = peg->Centre();
                if (peg->visible && !peg->pegInfo->lit && peg->pegInfo->pegType == PegInfo::kNormal &&
                    Distance(c.mX, c.mY, orange.mX, orange.mY) > 150)
                    rules.OnPegHit(board.balls.front(), peg.Get(), true);
            }
        }
        if (state == LogicMgr::kStateBallInPlay && rules.state == LogicMgr::kStateShotSummary) {
            line1 = rules.pointsTextId;
            line2 = rules.summaryTextId;
        }
        if (const FloatingText* text = board.floatingTextMgr->FindText(line1); text && text->age == 10)
            SavePicture(board, "duel-penalty");
        if (rules.state == LogicMgr::kStateShotSummary && !rules.popQueue.empty()) {
            ++pops;
            for (int id : {line1, line2})
                if (const FloatingText* text = board.floatingTextMgr->FindText(id))
                    shownWhilePopping += text->age >= 0 ? 1 : 0;
        }
        state = rules.state;
    });
    EXPECT_FALSE(rules.orangeHitThisShot);
    EXPECT_GT(pops, 100);
    EXPECT_EQ(shownWhilePopping, 0);
    const SeenText* noOrange = texts.ById(line1);
    const SeenText* penalty = texts.ById(line2);
    ASSERT_TRUE(noOrange && penalty);
    EXPECT_EQ(noOrange->wordings, std::vector<std::string>{"No Orange"});
    EXPECT_EQ(penalty->wordings, std::vector<std::string>{"-25%"});
    EXPECT_EQ(noOrange->first.font, kFontOverload16Outline);
    EXPECT_EQ(penalty->first.font, kFontOverload24Outline);
    for (const SeenText* text : {noOrange, penalty}) {
        EXPECT_LE(text->first.age, -999);
        EXPECT_EQ(text->first.lifetime, 100000);
        EXPECT_EQ(text->first.vAlign, -1);
        EXPECT_EQ(text->first.vy, 0.0f);
        EXPECT_GT(text->lastUpdate, text->firstUpdate + pops);
    }
    EXPECT_EQ(rules.score[player], 7500);
    const int penaltySound = app.SoundId("SOUND_PENALTY");
    EXPECT_NE(std::find(app.sounds->started.begin(), app.sounds->started.end(), penaltySound),
              app.sounds->started.end());

    // The next player drops a ball (the developer keys' drop) straight into the bucket.
    PhysObj* bucket = nullptr;
    for (const auto& object : board.objects)
        if (object->shapeKind == PhysObj::kShapeHole && object->id == "freeball") bucket = object.Get();
    ASSERT_NE(bucket, nullptr);
    ASSERT_EQ(rules.state, LogicMgr::kStateAiming);
    board.debugMgr->DropBall(bucket->Centre().mX, bucket->Centre().mY);
    for (int i = 0; i < 200 && texts.Find("Total Miss\nNo Free Ball").empty(); ++i) Update();
    for (int i = 0; i < 10; ++i) Update();
    SavePicture(board, "duel-total-miss");
    const std::vector<const SeenText*> misses = texts.Find("Total Miss\nNo Free Ball");
    ASSERT_EQ(misses.size(), 1u);
    const FloatingText& miss = misses.front()->first;
    EXPECT_EQ(miss.font, kFontOverload12Outline);
    EXPECT_FALSE(miss.followTarget);
    EXPECT_EQ(miss.layer, -1);
    EXPECT_EQ(miss.vy, -1.0f);
    EXPECT_EQ(miss.fadeOut, 10);
    EXPECT_EQ(miss.lifetime, 100);
    ASSERT_EQ(miss.scaleKeys.size(), 2u);
    EXPECT_EQ(miss.scaleKeys[0].scale, 0.2f);
    EXPECT_EQ(miss.scaleKeys[1].step, 10);
}

// The typed codes answer under the launcher; a ball in the magic hat loses it as it leaves the field,
// and a shot extended by its power says so.
TEST_F(ShotsOnAShippedLevel, TypedCodesAnswerAndTheMagicHatFallsWhereTheBallWoreIt) {
    Board& board = Start(2);
    LogicMgr& rules = *board.logicMgr;
    Gun& gun = *board.gun;
    Type("vIxT");
    EXPECT_FALSE(board.closeUpEnabled);
    for (int i = 0; i < 20; ++i) Update();
    SavePicture(board, "typed-code");
    ASSERT_EQ(texts.Find("Camera Close-Up Disabled").size(), 1u);
    const FloatingText& answer = texts.Find("Camera Close-Up Disabled").front()->first;
    EXPECT_EQ(answer.font, kFontOverload24Grad2);
    EXPECT_EQ(answer.lifetime, 110);
    EXPECT_EQ(answer.colour, 0xffff00);
    EXPECT_EQ(answer.vAlign, -1);
    EXPECT_EQ(answer.vy, 0.0f);
    EXPECT_EQ(answer.fadeIn, 10);
    EXPECT_EQ(answer.fadeOut, 10);
    EXPECT_EQ(answer.x, gun.pivotX);
    EXPECT_EQ(answer.y, gun.pivotY + 90);

    // "dowak": from the next ball on, every ball wears the magic hat, its follower riding above.
    // This shot gets another turn from its power, which the lucky spin's random prize may give.
    Type("dowak");
    PhysObj* target = PegOfType(board, PegInfo::kNormal, 325, 560, true);
    ASSERT_NE(target, nullptr);
    bool extended = false;
    Shoot(board, *target, [&] {
        if (!extended && rules.state == LogicMgr::kStateBallInPlay && rules.pegsLitThisShot > 0) {
            rules.ActivatePower(board.balls.front(), rules.popQueue.front().Get(),
                                LogicMgr::kPowerShotExtender, true);
            extended = true;
        }
    });
    ASSERT_TRUE(extended);
    // The power's announcement in the rules' font, rising in green after a pause.
    const std::vector<const SeenText*> announced = texts.Find("ShotExtender!");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced.front()->first.font, kFontOverload12Outline);
    EXPECT_EQ(announced.front()->first.colour, 0x88ff88);
    EXPECT_EQ(announced.front()->first.vy, -0.5f);
    const std::vector<const SeenText*> extender = texts.Find("Shot Extender!");
    ASSERT_EQ(extender.size(), 1u);
    EXPECT_EQ(extender.front()->first.font, kFontOverload12Outline);
    EXPECT_EQ(extender.front()->first.lifetime, 200);
    // Seen after its first step: it blinks 120 steps from when it was made.
    EXPECT_EQ(extender.front()->first.blinkSteps + extender.front()->first.age, 120);
    EXPECT_EQ(extender.front()->first.vy, 0.0f);

    ASSERT_TRUE(gun.loadedBall);
    const CountedRef<Ball> ball = gun.loadedBall;
    EXPECT_TRUE(ball->hatOn);
    EXPECT_TRUE(ball->follower);
    target = PegOfType(board, PegInfo::kNormal, 325, 560, true);
    ASSERT_NE(target, nullptr);
    // A copy of the hat as it starts to fall (effects are copied, never assigned).
    std::optional<Effect> fallen;
    Shoot(board, *target, [&] {
        if (const Effect* hat = board.effectMgr->FindEffect(25); hat && !fallen) fallen.emplace(*hat);
    });
    // The hat falls from where the ball drew it, still the magic one.
    ASSERT_TRUE(fallen);
    EXPECT_EQ(fallen->iParamC, 1);
    EXPECT_EQ(fallen->x, ball->drawX + ball->hatX - ball->x);
    EXPECT_EQ(fallen->y, ball->drawY + ball->hatY - ball->y);
}

// Every level numbers its objects from 1 again and the launcher apart from them; the level's
// picture carries the lower band of the top shadow frame, drawn once, where the frame stands.
TEST_F(ShotsOnAShippedLevel, TheLauncherIsNumberedApartAndThePictureGetsTheShadowBandOnce) {
    Board& board = Start(2);
    const auto numbersApart = [&board] {
        std::vector<int> numbers{board.gun->objectNumber};
        for (const auto& object : board.objects) numbers.push_back(object->objectNumber);
        std::sort(numbers.begin(), numbers.end());
        return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
    };
    EXPECT_TRUE(numbersApart());

    const auto band = [&board] {
        for (const auto& object : board.objects)
            if (object->background && object->imageName.rfind("levels/", 0) == 0)
                return std::make_pair(object.Get(), dynamic_cast<MemoryImage*>(object->image));
        return std::pair<PhysObj*, MemoryImage*>(nullptr, nullptr);
    };
    const auto [backdrop, picture] = band();
    ASSERT_TRUE(backdrop && picture);
    const std::unique_ptr<MemoryImage> plain = ImageMgr::LoadFromFile(backdrop->imageName, 0xFFFFFF);
    ASSERT_TRUE(plain);
    const int w = picture->GetWidth(), h = picture->GetHeight();
    ASSERT_EQ(plain->GetWidth(), w);
    ASSERT_EQ(plain->GetHeight(), h);
    // On the screen, the changed pixels lie in the frame's lower band: 25 rows from 50 + k down,
    // from x 76 on (k: the frame's height less its band).
    Image* frame = app.ResourceImage("IMAGE_INT_BACKSHADOW");
    ASSERT_NE(frame, nullptr);
    const int k = frame->GetHeight() - 25;
    const int left = board.field.mX + int(backdrop->X()) - w / 2,
              top = board.field.mY + int(backdrop->Y()) - h / 2;
    int changed = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (picture->GetPixels()[y * w + x] == plain->GetPixels()[y * w + x]) continue;
            ++changed;
            const int sx = left + x, sy = top + y;
            outside += sx < 76 || sx >= 76 + frame->GetWidth() || sy < 50 + k || sy >= 50 + k + 25 ? 1 : 0;
        }
    EXPECT_GT(changed, 1000);
    EXPECT_EQ(outside, 0);
    const std::vector<uint32_t> once(picture->GetPixels(), picture->GetPixels() + w * h);

    // A state read back (as the instant replay does) draws no second band; a restart draws one
    // into the picture read again.
    const std::vector<uint8_t> state = board.WriteState();
    ASSERT_TRUE(board.ReadState(state.data(), state.size()));
    EXPECT_TRUE(numbersApart());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), band().second->GetPixels()));
    board.StartLevel();
    EXPECT_TRUE(numbersApart());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), band().second->GetPixels()));
}

// A pause that runs into a new level (the autoplay's next level while the window is away) ends the
// way every pause ends.
TEST_F(ShotsOnAShippedLevel, APauseRunningIntoANewLevelEnds) {
    Board& board = Start(2);
    app.OnFocusLost();
    ASSERT_TRUE(board.IsPaused());
    EXPECT_TRUE(board.musicPaused);
    board.StartLevel();
    EXPECT_FALSE(board.IsPaused());
    EXPECT_FALSE(board.musicPaused);
    Update();
    EXPECT_TRUE(board.menuButton->mMouseVisible);
    EXPECT_TRUE(board.replayButton->mMouseVisible);
    app.OnFocusGained();
    EXPECT_FALSE(board.IsPaused());
}

// The shipped levels heard: the application with the real (offline) mixer, its sounds and its songs
// at a new player's volumes, the computer playing whole games. The mixer renders as the sound
// device asks for it, a block of 1024 frames at a time as the updates' 10 ms add up: the sounds
// started between two blocks begin together, as they do in the game.
class HeardShots : public ShotsOnAShippedLevel {
protected:
    static constexpr size_t kDeviceBlock = 1024;

    void SetUp() override {
        delete app.mSoundManager;
        app.sounds = nullptr;
        app.mSoundManager = new DSoundManager(scope.window, false, scope.dsound);
        ShotsOnAShippedLevel::SetUp();
        app.SetSfxVolume(SoundManager::kStartingVolume);
        Platform::Audio::SetMasterVolume(uint32_t(SoundManager::kStartingWaveOutVolume * 65535));
    }
    void TearDown() override {
        ShotsOnAShippedLevel::TearDown();
        delete app.mMusicInterface;
        app.mMusicInterface = nullptr;
        delete app.mSoundManager;
        app.mSoundManager = nullptr;
    }
    // The songs, loaded as the application's start loads them, on files of this process's own (a
    // worker shares the files its parent opened, and with them where each is read).
    void LoadSongs() {
        delete app.mMusicInterface;
        app.mMusicInterface = new BassMusicInterface(scope.window);
        app.LoadSongs();
        app.SetMusicVolume(SoundManager::kStartingVolume);
    }
    void AfterUpdate() override {
        owed += Platform::Audio::kRate / 100;
        while (owed >= kDeviceBlock) {
            const auto block = ZuboTest::AudioScope::Render(kDeviceBlock);
            shotSound.insert(shotSound.end(), block.begin(), block.end());
            owed -= kDeviceBlock;
        }
    }

    // One level's games heard: the limiter's cut on every shot (from its click to the next click;
    // the first from the level's start, the last until 3 s after the level's end) and the shot's
    // loudest 400 ms (LUFS); the true peak of the shot that needed the limiter most in each game,
    // the loudest of them; the largest cut and its shot.
    struct Heard {
        std::vector<double> cuts;
        std::vector<double> loudest;
        double truePeak = -200;
        double worstCut = -1;
        std::string worst;
        std::string error;

        // As text, to come back from a worker.
        std::string Text() const {
            std::string text = error + "\n" + worst + "\n" + FormatString("%.3f %.3f", truePeak, worstCut);
            for (size_t i = 0; i < cuts.size(); ++i) text += FormatString(" %.2f %.1f", cuts[i], loudest[i]);
            return text;
        }
        static Heard FromText(const std::string& text) {
            Heard h;
            const size_t a = text.find('\n'), b = text.find('\n', a + 1);
            if (b == std::string::npos) return h;
            h.error = text.substr(0, a);
            h.worst = text.substr(a + 1, b - a - 1);
            std::istringstream rest(text.substr(b + 1));
            rest >> h.truePeak >> h.worstCut;
            for (double cut, loud; rest >> cut >> loud;) {
                h.cuts.push_back(cut);
                h.loudest.push_back(loud);
            }
            return h;
        }
    };

    // One whole game on a level with a character, the computer aiming every ball.
    void HearGame(const Levels::LevelEntry& entry, int character, Heard& heard) {
        profile.mCharacter = character;
        const bool hidden = entry.stage < 0;
        app.mGameMode = hidden ? kQuickPlayMode : kAdventureMode;
        app.SetCurrentLevel(hidden ? 0 : entry.stage, hidden ? 0 : entry.level);
        app.ShowBoard(true);
        Board* board = app.mBoard;
        if (!board) {
            heard.error = entry.name + ": no board";
            return;
        }
        if (hidden) {
            const auto& names = Board::kHiddenLevelNames;
            board->LoadHiddenLevel(entry.name, int(std::find(std::begin(names), std::end(names), entry.name) -
                                                   std::begin(names)));
        }
        LogicMgr& rules = *board->logicMgr;
        Platform::Audio& mixer = *Platform::Audio::Current();
        mixer.TakeDeepestCut();
        shotSound.clear();
        owed = 0;
        const size_t before = heard.cuts.size();
        double shot = 0;       // the cut of the shot going on (before the first click, the level's start)
        double neediest = -1;  // the largest cut of the game so far
        const auto endShot = [&] {
            shot = std::max(shot, mixer.TakeDeepestCut());
            heard.cuts.push_back(shot);
            Meter::Loudness::Signal signal;
            for (size_t i = 0; i + 1 < shotSound.size(); i += 2) {
                signal.left.push_back(shotSound[i] / 32768.0f);
                signal.right.push_back(shotSound[i + 1] / 32768.0f);
            }
            heard.loudest.push_back(Meter::Loudness::MomentaryMax(signal));
            // What the player hears of the shot that needed the limiter most.
            if (shot > neediest) {
                neediest = shot;
                heard.truePeak = std::max(heard.truePeak, Meter::Loudness::TruePeak(signal));
            }
            if (shot > heard.worstCut) {
                heard.worstCut = shot;
                heard.worst = FormatString("%s with character %d, shot %d", entry.name.c_str(), character,
                                           int(heard.cuts.size() - before));
            }
            shot = 0;
            shotSound.clear();
        };
        bool fired = false;
        int state = rules.state, over = -1;
        for (int i = 0; i < 100000; ++i) {
            if (auto* dialog = dynamic_cast<GlintDialog*>(app.GetDialog(GlintmoorApp::kCharacterDialogId)))
                if (!dialog->IsSliding()) dialog->OnButtonRelease(Dialog::kYesButton);
            // The computer plays the player's side (a level's start gives it back to the player).
            rules.computerPlayer[0] = true;
            rules.computerSkill[0] = 0;
            Update();
            if (state != LogicMgr::kStateBallInPlay && rules.state == LogicMgr::kStateBallInPlay) {
                if (fired) endShot();
                fired = true;
            }
            state = rules.state;
            if (state == LogicMgr::kStateLevelOver && over < 0) over = i;
            if (over >= 0 && i - over >= 300) {
                if (fired) endShot();
                if (!fired) heard.error = entry.name + ": a game without a shot";
                app.CloseAllScreens(true);
                ZuboTest::AudioScope::Render(Platform::Audio::kRate);
                return;
            }
        }
        heard.error = FormatString("%s: the game with character %d never ended; state %d", entry.name.c_str(),
                                   character, rules.state);
    }

    ZuboTest::AudioScope scope;
    size_t owed = 0;
    std::vector<int16_t> shotSound;
};

// Whole games on every shipped level, heard as a new player hears them: the computer aims every
// ball until the game ends, each level played with its stage's power (the last stage's levels and
// the hidden ones with every power in turn), over the songs the levels play. The limiter takes at
// most 3 dB off the mix on any shot, and what the player hears keeps its true peak under -1 dBTP.
TEST_F(HeardShots, WholeGamesOnEveryShippedLevelNeedAtMost3DbOfTheLimiter) {
    constexpr int kGames = 4, kWorkers = 4;
    std::string error;
    const std::vector<Levels::LevelEntry> entries = Levels::ListLevels(kShotsContent.string(), error);
    ASSERT_EQ(error, "");
    const std::vector<int> powers = Levels::CharacterPowers(error);
    ASSERT_EQ(error, "");
    const PlayerInfo start = profile;
    // Side by side in copies of this process, each level on its own.
    const std::vector<std::string> results =
        Levels::RunOnWorkers(int(entries.size()), std::min(Levels::UsableProcessors(), kWorkers), [&](int i) {
            Heard heard;
            if (!ZuboTest::InSanitizerShare(size_t(i), 4)) return heard.Text();
            LoadSongs();
            const std::vector<int> own = Levels::StagePowers(entries[size_t(i)], powers);
            for (int game = 0; game < kGames && heard.error.empty(); ++game) {
                const int power = own[size_t(i + game) % own.size()];
                const int character = int(std::find(powers.begin(), powers.end(), power) - powers.begin());
                profile = start;
                SeedRandom(uint32_t(1 + 100 * i + game));
                Board::songCounter = i * kGames + game;
                HearGame(entries[size_t(i)], character, heard);
            }
            return heard.Text();
        });
    std::vector<double> cuts, loudest;
    double truePeak = -200;
    Heard worst;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Heard heard = Heard::FromText(results[i]);
        EXPECT_EQ(heard.error, "") << entries[i].name;
        cuts.insert(cuts.end(), heard.cuts.begin(), heard.cuts.end());
        loudest.insert(loudest.end(), heard.loudest.begin(), heard.loudest.end());
        truePeak = std::max(truePeak, heard.truePeak);
        if (heard.worstCut > worst.worstCut) worst = heard;
    }
    if (!ZuboTest::kUnderSanitizers) {
        EXPECT_GE(cuts.size(), 2000u);
    }
    ASSERT_FALSE(cuts.empty());
    std::sort(cuts.begin(), cuts.end());
    std::sort(loudest.begin(), loudest.end());
    const size_t cut = size_t(std::count_if(cuts.begin(), cuts.end(), [](double c) { return c > 0; }));
    const double median = cuts[cuts.size() / 2], p99 = cuts[(cuts.size() * 99 + 99) / 100 - 1];
    std::printf(
        "%zu shots of whole games: the limiter cut %zu of them; its cut median %.2f dB, 99th percentile "
        "%.2f dB, largest %.2f dB (%s); true peak at most %.2f dBTP\n",
        cuts.size(), cut, median, p99, cuts.back(), worst.worst.c_str(), truePeak);
    std::printf("each shot's loudest 400 ms: %.1f to %.1f LUFS, median %.1f\n", loudest.front(),
                loudest.back(), loudest[loudest.size() / 2]);
    EXPECT_LE(cuts.back(), 3.0) << worst.worst;
    EXPECT_LT(truePeak, -1.0);
}

}  // namespace
