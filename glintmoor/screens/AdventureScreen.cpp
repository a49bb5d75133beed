/*
 * Shows a player's adventure standing on an 800 by 600 screen and turns three buttons into calls
 * on the host. The constructor lays out the buttons and composes the backdrop once; Paint then
 * draws that image and, over it, four panels in two columns. The row and line builders gather
 * plain data from the host and the player, and the drawing methods lay that data out. The player
 * pointer is taken at construction and may be null, which the builders and Paint allow for.
 */
#include "glintmoor/screens/AdventureScreen.h"

#include <algorithm>
#include <cstdio>

#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/ScreenHost.h"
#include "glintmoor/screens/ScreenPaint.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

// The row of buttons spans the same width as the panels: 90 + 180 + 40 puts the second at 310 and
// the third at 530, which ends at 710, as the right panel does (430 + 280).
constexpr int kButtonX = 90, kButtonY = 530, kButtonWidth = 180, kButtonGap = 40;
constexpr int kPanelWidth = 280, kScorePanelHeight = 190, kStatsPanelHeight = 140;
// The game's 12-point outline font is 21 high: rows 4 closer keep ten of them inside a panel.
constexpr int kRowSpacing = -4;
constexpr int kStageLabelOffset = -1000;
// This one carries its alpha in the top byte, as it goes into the pixels directly; the text
// colours below have none and get 255 when they are used.
constexpr uint32_t kBackdropFill = 0xFF000040;
constexpr uint32_t kTitleColor = 0xFFFF00, kPanelTitleColor = 0xFFD305;
constexpr uint32_t kStatLabelColor = 0xFFFF00, kStatValueColor = 0x88FF88;

}  // namespace

AdventureScreen::AdventureScreen(ScreenHost& host) : mHost(host), mPlayer(host.CurrentPlayer()) {
    Widget::SetBounds(0, 0, 800, 600);
    mMainMenuButton = CreateGlintButton(kMainMenu, this, "Main Menu");
    mContinueButton = CreateGlintButton(kContinue, this, "Continue");
    mRestartButton = CreateGlintButton(kRestart, this, "Restart");
    if (mPlayer && mPlayer->IsAdventureAtStart()) mContinueButton->mLabel = "Start";

    // The order matters: Restart takes its place and size from Main Menu, and Continue takes its
    // own from Restart.
    mMainMenuButton->SetBounds(kButtonX, kButtonY, kButtonWidth, mMainMenuButton->mHeight);
    mRestartButton->PlaceRelative(PLACE_RIGHT_OF | PLACE_ALIGN_TOP | PLACE_WIDTH_OF | PLACE_HEIGHT_OF,
                                  mMainMenuButton, kButtonGap, 0, 0, 0);
    mContinueButton->PlaceRelative(PLACE_RIGHT_OF | PLACE_ALIGN_TOP | PLACE_WIDTH_OF | PLACE_HEIGHT_OF,
                                   mRestartButton, kButtonGap, 0, 0, 0);
    AttachChild(mContinueButton);
    AttachChild(mRestartButton);
    AttachChild(mMainMenuButton);
    BuildBackdrop();
}

AdventureScreen::~AdventureScreen() {
    DetachAllChildren(true, false);
}

void AdventureScreen::BuildBackdrop() {
    // The fill comes first, so it shows around a picture smaller than the screen and stands alone
    // when there is none. A picture 640 wide starts at (800 - 640) / 2 = 80; a larger one gets a
    // negative start and is cut evenly on both sides.
    std::vector<uint32_t> pixels(size_t(mWidth) * size_t(mHeight), kBackdropFill);
    mBackdrop = std::make_unique<MemoryImage>();
    mBackdrop->SetPixels(pixels.data(), mWidth, mHeight, false);
    std::unique_ptr<MemoryImage> picture(mHost.LoadScreenImage("levels/level1"));
    if (!picture) return;
    Graphics g(mBackdrop.get());
    g.SetQuickStretch(false);
    g.DrawImage(picture.get(), (mWidth - picture->GetWidth()) / 2, (mHeight - picture->GetHeight()) / 2);
}

void AdventureScreen::PlayOrContinue() {
    if (!mHost.AskContinueSavedGame(false)) mHost.StartAdventure();
}

void AdventureScreen::OnButtonRelease(int id) {
    switch (id) {
        case kContinue:
            PlayOrContinue();
            return;
        case kRestart:
            mHost.ConfirmRestartAdventure();
            return;
        case kMainMenu:
            mHost.ShowMainMenu();
            return;
        default:
            return;
    }
}

void AdventureScreen::Tick() {
    Widget::Tick();
    if (mHost.IsActive()) Invalidate();
}

std::vector<AdventureScreen::ScoreRow> AdventureScreen::HighScoreRows() const {
    // The panel gets kRows rows whatever the list holds: with three scores, rows 1 to 3 are filled
    // and 4 to 10 carry a rank alone.
    std::vector<ScoreRow> rows(kRows);
    const HighScoreMgr::List* list = mHost.HighScores().GetScores(HighScoreMgr::kAdventureKey);
    for (int i = 0; i < kRows; ++i) {
        rows[size_t(i)].rank = i + 1;
        if (!list || size_t(i) >= list->size()) continue;
        rows[size_t(i)].filled = true;
        rows[size_t(i)].name = (*list)[size_t(i)].mName;
        rows[size_t(i)].score = (*list)[size_t(i)].mScore;
    }
    return rows;
}

std::vector<AdventureScreen::ScoreRow> AdventureScreen::BestTotalRows() const {
    std::vector<int32_t> totals;
    // Read from the back, so the last stored total gets rank 1. Without a player the list stays
    // empty, and the loop below never reaches mPlayer.
    if (mPlayer) totals.assign(mPlayer->mBestAdventureTotals.rbegin(), mPlayer->mBestAdventureTotals.rend());
    // At least ten rows, and more when the profile holds more: 3 totals give 10 rows, 12 would
    // give 12.
    std::vector<ScoreRow> rows(std::max<size_t>(kRows, totals.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].rank = int(i) + 1;
        if (i >= totals.size()) continue;
        rows[i].filled = true;
        rows[i].name = mPlayer->mName;
        rows[i].score = totals[i];
    }
    return rows;
}

std::vector<AdventureScreen::StatLine> AdventureScreen::StatLines(bool current) const {
    if (!mPlayer) return {};
    const ShotStats& stats = current ? mPlayer->mCurrentStats : mPlayer->mAllTimeStats;
    std::vector<StatLine> lines = {{"Shots:", stats.mShots, 0},
                                   {"Free Balls:", stats.GetFreeBalls(), 0},
                                   {"Style Shots:", stats.GetStyleShots(), 0},
                                   {"Best Shot:", stats.mBestShot, 0},
                                   {"Best Fever:", stats.mBestFever, 0}};
    if (current) {
        lines.push_back({"Total Score:", mPlayer->mAdventureTotal, 0});
        lines.push_back({"Retries:", mPlayer->mRetries, 0});
    } else {
        // Without the trophy table the maximum is 0, which DrawStats takes as none to show.
        TrophyMgr* trophies = mHost.Trophies();
        lines.push_back({"Challenges Finished:", int(mPlayer->mFinishedChallenges.size()),
                         trophies ? trophies->GetTrophyCount() : 0});
        lines.push_back(
            {"Levels 100% Cleared:", int(mPlayer->mLevelsCleared.size()), mHost.Stages().GetLevelTotal()});
    }
    return lines;
}

void AdventureScreen::Paint(Graphics* g) {
    if (mBackdrop) g->DrawImage(mBackdrop.get(), 0, 0);
    if (Font* font = SkinFont("FONT_OVERLOAD24OUTLINE")) {
        g->SetFont(font);
        g->SetColor(Color::ColorFromRGBAndAlpha(kTitleColor, 255));
        DrawCenteredLine(g, 70, "Adventure");
    }
    DrawPanel(g, 90, 100, kPanelWidth, kScorePanelHeight, "High Scores");
    DrawScoreRows(g, 90, 100, HighScoreRows(), true);
    DrawPanel(g, 430, 100, kPanelWidth, kScorePanelHeight, "Your Best Scores");
    DrawScoreRows(g, 430, 100, BestTotalRows(), false);
    DrawStats(g, 90, 350, false);
    DrawStats(g, 430, 350, true);
    // The stage label above the Continue button; its offset keeps it off the screen.
    if (Font* font = SkinFont("FONT_OVERLOAD16OUTLINE"); font && mPlayer) {
        char label[32];
        // Stage and level count from 0, so 2 and 4 read as 3-5; the clamps hold the label within
        // 1-1 and 11-5 whatever the profile says.
        std::snprintf(label, sizeof label, "Stage %d-%d", std::clamp(mPlayer->mAdventureStage + 1, 1, 11),
                      std::clamp(mPlayer->mAdventureLevel + 1, 1, 5));
        g->SetFont(font);
        g->SetColor(Color::ColorFromRGBAndAlpha(kPanelTitleColor, 255));
        g->DrawText(label, mContinueButton->mX + (mContinueButton->mWidth - font->MeasureText(label)) / 2,
                    mContinueButton->mY + kStageLabelOffset);
    }
}

void AdventureScreen::DrawPanel(Graphics* g, int x, int y, int width, int height, const std::string& title) {
    g->SetColor(Color::ColorRGBA(0, 0, 0, 80));
    // The body and the 20 rows above it are filled as two rectangles that touch but do not
    // overlap, since an overlap would be shaded twice.
    g->FillRect(x, y, width, height);
    g->FillRect(x, y - 20, width, 20);
    if (Image* frame = SkinImage("IMAGE_DLG_BLUEFRAME"))
        g->DrawNinePartImage(Rect(x - 8, y - 28, width + 16, height + 36), frame);
    if (Image* bar = SkinImage("IMAGE_DLG_STAGEBAR")) {
        const int cellHeight = bar->GetCellHeight();
        g->DrawNinePartImageRegion(Rect(0, 0, bar->GetCellWidth(), cellHeight),
                                   Rect(x - 4, y - 2, width + 9, cellHeight), bar);
    }
    // The title goes over the bar, which would otherwise hide its lower half.
    if (Font* font = SkinFont("FONT_OVERLOAD16OUTLINE")) {
        g->SetFont(font);
        g->SetColor(Color::ColorFromRGBAndAlpha(kPanelTitleColor, 255));
        g->DrawText(title, x + (width - font->MeasureText(title)) / 2, y + 5);
    }
}

void AdventureScreen::DrawScoreRows(Graphics* g, int x, int y, const std::vector<ScoreRow>& rows,
                                    bool emptyInWhite) {
    Font* font = SkinFont("FONT_OVERLOAD12OUTLINE");
    Font* mono = SkinFont("FONT_OVERLOADMONO12");
    if (!font) return;
    // With a 21-high font a step is 17, so the tenth row lies at y + 25 + 9 * 17 = y + 178, above
    // the panel's bottom at y + 190.
    int rowY = y + 25;
    for (const ScoreRow& row : rows) {
        // White is for the empty rows of a panel that asks for it; elsewhere the rank picks the
        // colour, filled or not.
        const Color color =
            row.filled || !emptyInWhite ? RainbowRowColor(row.rank, 70, 245) : Color::ColorRGB(255, 255, 255);
        g->SetColor(color);
        g->SetFont(font);
        char rank[16];
        std::snprintf(rank, sizeof rank, "%d.", row.rank);
        g->DrawText(rank, x + 10, rowY);
        if (row.filled) {
            g->DrawText(row.name, x + 50, rowY);
            Font* scoreFont = mono ? mono : font;
            g->SetFont(scoreFont);
            const std::string score = FormatWithCommas(row.score);
            // Scores are right-aligned at x + 270, 10 short of the panel's edge, measured in the
            // font they are drawn with.
            g->DrawText(score, x + 270 - scoreFont->MeasureText(score), rowY);
        }
        rowY += font->GetHeight() + kRowSpacing;
    }
}

void AdventureScreen::DrawStats(Graphics* g, int x, int y, bool current) {
    DrawPanel(g, x, y, kPanelWidth, kStatsPanelHeight,
              current ? "Your Current Stats" : "Your All-Time Stats");
    Font* font = SkinFont("FONT_OVERLOAD12OUTLINE");
    if (!font) return;
    // Set after DrawPanel, which leaves its title font behind in g.
    g->SetFont(font);
    int rowY = y + 25;
    for (const StatLine& line : StatLines(current)) {
        g->SetColor(Color::ColorFromRGBAndAlpha(kStatLabelColor, 255));
        g->DrawText(line.label, x + 10, rowY);
        std::string value = FormatWithCommas(line.value);
        // A value of 12 with a maximum of 40 reads "12 / 40"; the whole string is measured below,
        // so its end stays on the right margin.
        if (line.maximum > 0) value += " / " + std::to_string(line.maximum);
        g->SetColor(Color::ColorFromRGBAndAlpha(kStatValueColor, 255));
        g->DrawText(value, x + kPanelWidth - 10 - font->MeasureText(value), rowY);
        rowY += font->GetHeight() + kRowSpacing;
    }
}

}  // namespace Tovi
