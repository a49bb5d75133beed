/*
 * Shows one page of challenges as picture slots and starts the one pressed. ShowPage is the
 * centre: the constructor, the page buttons and the developer keys call it to refill mSlots from
 * the trophy table and the player's record. It gets the pictures from MakePicture, and those
 * composed or cut out here are filed in mPictures by name for later visits. Paint and Tick work
 * from the state it leaves, blinking the badges of new wins, while the info panel follows
 * mHighlight.
 */
#include "glintmoor/screens/TrophyScreen.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "glintmoor/playfield/TrophyPage.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/ScreenHost.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

constexpr int kPictureWidth = 200, kPictureHeight = 177;
constexpr uint32_t kTitleColor = 0xB6FFFF;
constexpr uint32_t kInfoColor = 0xFFFF00;

bool StartsWithRand(const std::string& name) {
    return name.size() >= 4 && std::tolower(static_cast<unsigned char>(name[0])) == 'r' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'a' &&
           std::tolower(static_cast<unsigned char>(name[2])) == 'n' &&
           std::tolower(static_cast<unsigned char>(name[3])) == 'd';
}

// Reads the first level, so the list must not be empty; PictureName turns empty lists away before
// it calls this, and MakePicture stops at the empty name that results.
bool IsRandomOrPick(const TrophyInfo& challenge) {
    const std::string& first = challenge.mLevels.front();
    return StartsWithRand(first) || first == "pick";
}

// The cell of the random-level picture for a number of levels, or -1.
int RandomCell(size_t levels) {
    // One to six levels use cells 0 to 5 and ten use cell 6, so seven levels, for one, give -1 and
    // no picture.
    if (levels >= 1 && levels <= 6) return int(levels) - 1;
    return levels == 10 ? 6 : -1;
}
// The cell after those: their ground alone, the page's night as a picture's window shows it.
constexpr int kGroundCell = 7;
// Key of the ground in mPictures, shared by the empty windows and the three-level pictures so that
// one cut-out serves both.
constexpr const char* kGroundName = "Ground";

void DrawFramedPicture(Graphics& g, Image* picture, int x, int y, int width, int height) {
    if (picture) g.DrawImageStretched(picture, x, y, width, height);
    g.SetColor(Color::ColorRGB(128, 128, 128));
    g.DrawRect(x, y, width - 1, height - 1);
}

}  // namespace

// ShowPage comes last because it shows and hides the slots' buttons and reads mPageIndex. The
// screen opens on the page kept in the player's record, or on page 0 without a player.
TrophyScreen::TrophyScreen(ScreenHost& host)
    : mPictures(new ImageMgr()), mPlayer(host.CurrentPlayer()), mHost(host) {
    Widget::SetBounds(0, 0, 800, 600);
    mPreviousButton = CreatePageButton(kPrevious, this, false);
    mNextButton = CreatePageButton(kNext, this, true);
    mMainMenuButton = CreateGlintImageButton(kMainMenu, this, SkinImage("IMAGE_LS_MAINMENUBUTTON"), false);
    mPreviousButton->MoveTo(284, 546);
    mNextButton->MoveTo(399, 546);
    mMainMenuButton->MoveTo(3, 539);
    AttachChild(mMainMenuButton);
    AttachChild(mNextButton);
    AttachChild(mPreviousButton);
    GlintButton* buttons[kPickerSlots];
    CreatePickerSlotButtons(this, buttons);
    for (int i = 0; i < kPickerSlots; ++i) {
        mSlots[i].button = buttons[i];
        AttachChild(buttons[i]);
    }
    mPageIndex = mPlayer ? mPlayer->mChallengePage : 0;
    ShowPage();
}

TrophyScreen::~TrophyScreen() {
    DetachAllChildren(true, false);
}

// The name follows the way the picture is made and serves as its key in mPictures. Five random
// levels give "Rand5", challenge 12 with three fixed levels gives "Trophy12", and other lists use
// their first level's thumbnail path. Random is tested first, so three random levels give "Rand3".
// An empty name means no picture.
std::string TrophyScreen::PictureName(const TrophyInfo& challenge) {
    if (challenge.mLevels.empty()) return "";
    if (IsRandomOrPick(challenge)) {
        if (RandomCell(challenge.mLevels.size()) < 0) return "";
        return "Rand" + std::to_string(challenge.mLevels.size());
    }
    if (challenge.mLevels.size() == 3) return "Trophy" + std::to_string(challenge.mId);
    return ThumbnailPath(challenge.mLevels.front());
}

MemoryImage* TrophyScreen::MakePicture(const TrophyInfo& challenge) {
    const std::string name = PictureName(challenge);
    if (name.empty()) return nullptr;
    if (!IsRandomOrPick(challenge) && challenge.mLevels.size() != 3)
        return BrightThumbnail(*mPictures, challenge.mLevels.front());
    if (IsRandomOrPick(challenge)) return RandomLevelCell(name, RandomCell(challenge.mLevels.size()));
    if (MemoryImage* made = mPictures->GetImage(name, nullptr, false)) return made;
    // The three levels on the page's own ground (a blue ramp where it is missing).
    std::vector<uint32_t> pixels(size_t(kPictureWidth) * size_t(kPictureHeight));
    for (int y = 0; y < kPictureHeight; ++y)
        std::fill_n(pixels.begin() + y * kPictureWidth, kPictureWidth, 0xFF000000u | uint32_t(96 + y));
    auto* picture = new MemoryImage();
    picture->SetPixels(pixels.data(), kPictureWidth, kPictureHeight, false);
    Graphics g(picture);
    g.SetQuickStretch(false);
    if (MemoryImage* ground = RandomLevelCell(kGroundName, kGroundCell)) g.DrawImage(ground, 0, 0);
    // Each small picture is 102 by 86, and the lower pair overruns the left, right and bottom
    // edges (100 + 102 is 202 of 200). The first level is drawn last and lies on top: it ends at
    // 30 + 86 = 116 and covers the upper 18 rows of the pair that begins at 98.
    const int w = kPictureWidth / 2 + 2, h = kPictureHeight / 2 - 2;
    DrawFramedPicture(g, BrightThumbnail(*mPictures, challenge.mLevels[2]), 100, 98, w, h);
    DrawFramedPicture(g, BrightThumbnail(*mPictures, challenge.mLevels[1]), -1, 98, w, h);
    DrawFramedPicture(g, BrightThumbnail(*mPictures, challenge.mLevels[0]), 49, 30, w, h);
    mPictures->SetImage(name, picture, true);
    return picture;
}

// Copies one cell into a picture of its own. The name is looked up before the index is tested, so
// a name must stand for one cell throughout: asking for a second cell under the same name would
// return the first. When nothing is filed yet, an index of -1 or beyond the columns gives null.
MemoryImage* TrophyScreen::RandomLevelCell(const std::string& name, int index) {
    if (MemoryImage* made = mPictures->GetImage(name, nullptr, false)) return made;
    Image* cells = SkinImage("IMAGE_LS_RANDOMLEVEL");
    if (!cells || index < 0 || index >= cells->mColumns) return nullptr;
    const Rect cell = cells->GetCellRectAt(index, 0);
    std::vector<uint32_t> pixels(size_t(cell.mWidth) * size_t(cell.mHeight), 0);
    auto* picture = new MemoryImage();
    picture->SetPixels(pixels.data(), cell.mWidth, cell.mHeight, false);
    Graphics g(picture);
    g.DrawImageRegion(cells, 0, 0, cell);
    mPictures->SetImage(name, picture, true);
    return picture;
}

void TrophyScreen::ShowPage() {
    Invalidate();
    TrophyMgr* trophies = mHost.Trophies();
    const int pages = trophies ? trophies->GetPageCount() : 0;
    // The order of these two tests matters. Going back from page 0 gives -1 and wraps to the last
    // page; with no pages that is -1 again, which the second test turns into 0. Going past the
    // last page also returns to 0.
    if (mPageIndex < 0) mPageIndex = pages - 1;
    if (mPageIndex >= pages || mPageIndex < 0) mPageIndex = 0;
    mBlinkCount = 0;
    mBlinkOn = false;
    mPage = trophies ? trophies->GetPage(mPageIndex) : nullptr;
    for (int i = 0; i < kPickerSlots; ++i) {
        Slot& slot = mSlots[i];
        slot.challenge =
            mPage && size_t(i) < mPage->mTrophies.size() ? mPage->mTrophies[size_t(i)].Get() : nullptr;
        slot.picture = nullptr;
        slot.finished = false;
        slot.isNew = false;
        slot.best = 0;
        slot.button->SetShown(false);
        // A window without a challenge shows the page's night.
        if (!slot.challenge) {
            slot.picture = RandomLevelCell(kGroundName, kGroundCell);
            continue;
        }
        // Taken here and cleared on the next line, so a win blinks on the first showing of its
        // page and not on the next.
        slot.isNew = slot.challenge->mWon;
        slot.challenge->mWon = false;
        // Started for a page with any challenge at all; Paint limits the blinking to slots marked
        // isNew.
        mBlinkCount = kBlinkTicks;
        if (mPlayer) {
            slot.finished = mPlayer->mFinishedChallenges.count(slot.challenge->mId) != 0;
            slot.best = mPlayer->GetChallengeBest(slot.challenge->mId);
        }
    }
    for (Slot& slot : mSlots) {
        if (!slot.challenge) continue;
        slot.picture = MakePicture(*slot.challenge);
        slot.button->SetShown(true);
        slot.button->SetDisabledState(false);
    }
    RememberPage();
}

void TrophyScreen::RememberPage() {
    if (mPlayer && mPlayer->mChallengePage != mPageIndex) {
        mPlayer->mChallengePage = mPageIndex;
        mPlayer->mChanged = true;
    }
}

void TrophyScreen::StartChallenge() {
    // The pressed slot is found by the pointer being over its button, not by the button's id. The
    // challenge is set before the next screen opens, and the method returns straight after that.
    for (Slot& slot : mSlots) {
        if (!slot.challenge || !slot.button->mIsOver) continue;
        mHost.SetCurrentChallengeId(slot.challenge->mId);
        // A run that begins on a level of the player's choice begins at the level picker.
        const auto& levels = slot.challenge->mLevels;
        if (!levels.empty() && EqualsIgnoringCase(levels.front(), "pick"))
            mHost.ShowLevelScreen(false);
        else
            mHost.ShowBoard(true);
        return;
    }
}

void TrophyScreen::OnButtonPressClicks(int id, int) {
    if (id >= 0 && id < kPickerSlots) StartChallenge();
}

void TrophyScreen::OnButtonRelease(int id) {
    switch (id) {
        case kMainMenu:
            mHost.ShowMainMenu();
            return;
        case kNext:
            ++mPageIndex;
            ShowPage();
            return;
        case kPrevious:
            --mPageIndex;
            ShowPage();
            return;
        default:
            return;
    }
}

void TrophyScreen::OnButtonEnter(int id) {
    mHighlight.Enter(id);
}

void TrophyScreen::OnButtonLeave(int id) {
    mHighlight.Leave(id);
}

void TrophyScreen::Tick() {
    Widget::Tick();
    const bool wasOn = mBlinkOn;
    if (mBlinkCount > 0) {
        --mBlinkCount;
        // With a period of 10, counts 19 to 10 are on and 9 to 0 are off. The blink thus ends with
        // the badge showing, as Paint hides it while mBlinkOn is true.
        mBlinkOn = (mBlinkCount / kBlinkPeriod) % 2 == 1;
    } else {
        mBlinkOn = false;
    }
    if (mBlinkOn != wasOn) Invalidate();
    if (mHighlight.Tick()) Invalidate();
}

void TrophyScreen::OnChar(char ch) {
    if (!mPlayer || !mHost.DeveloperKeysOn()) return;
    // Capital W and L act on the whole page; the other marking keys act on the slot under the
    // pointer.
    const bool wholePage = ch == 'W' || ch == 'L';
    const char key = char(std::tolower(static_cast<unsigned char>(ch)));
    if (key == 'x') {
        mHost.ReloadTrophies();
        // The slots hold plain pointers to challenges, so they must be filled again right after a
        // reload.
        ShowPage();
        return;
    }
    if (key != 't' && key != 'w' && key != 'l') return;
    auto& finished = mPlayer->mFinishedChallenges;
    for (Slot& slot : mSlots) {
        if (!slot.challenge || (!wholePage && !slot.button->mIsOver)) continue;
        const int32_t id = slot.challenge->mId;
        if (key == 't') {
            if (!finished.erase(id)) finished.insert(id);
        } else if (key == 'w') {
            // Makes the ShowPage below treat the challenge as newly finished, so its badge blinks.
            slot.challenge->mWon = true;
            finished.insert(id);
        } else {
            finished.erase(id);
        }
    }
    mPlayer->mChanged = true;
    ShowPage();
}

void TrophyScreen::Paint(Graphics* g) {
    // The pictures go down before the screen image; in the other order they would cover it at the
    // slots.
    for (const Slot& slot : mSlots) DrawSlotBacking(g, *slot.button, slot.picture);
    if (Image* screen = SkinImage("IMAGE_LS_LEVELSCREEN")) g->DrawImage(screen, 0, 0);
    Image* badge = SkinImage("IMAGE_LS_CHALLENGEBADGE");
    for (const Slot& slot : mSlots) {
        if (!slot.challenge) continue;
        const ButtonWidget* b = slot.button;
        DrawSlotNameAndSelector(g, *b, slot.challenge->mLabel);
        // A newly finished challenge's badge blinks.
        if (slot.finished && badge && !(slot.isNew && mBlinkOn))
            g->DrawImage(badge, b->mX + (b->mWidth - badge->GetWidth()) / 2,
                         b->mY + (b->mHeight - badge->GetHeight()) / 2 + 10);
    }
    if (Image* left = SkinImage("IMAGE_LS_LEVELSCREENLEFT")) g->DrawImage(left, 15, 524);
    if (Font* title = SkinFont("FONT_OVERLOAD24GRAD1")) {
        g->SetFont(title);
        g->SetColor(Color::ColorFromRGBAndAlpha(kTitleColor, 255));
        DrawCenteredLine(g, 48, "Master Challenges");
    }
    DrawInfoPanel(g, mHighlight.mSlot);
}

void TrophyScreen::DrawInfoPanel(Graphics* g, int h) {
    if (!mPage) return;
    std::string title = mPage->mLabel, desc;
    int best = 0;
    // No slot, or a slot without a challenge, shows the page's own label and description. A
    // challenge lacking either one borrows it from the page.
    const Slot* slot = h >= 0 && h < kPickerSlots && mSlots[h].challenge ? &mSlots[h] : nullptr;
    if (slot) {
        if (!slot->challenge->mLabel.empty()) title = slot->challenge->mLabel;
        desc = slot->challenge->mDesc;
        best = slot->best;
    }
    if (desc.empty()) desc = mPage->mDesc;
    Font* small = SkinFont("FONT_OVERLOAD12OUTLINE");
    if (small) {
        g->SetFont(small);
        g->SetColor(Color::ColorFromRGBAndAlpha(kInfoColor, 255));
        char page[32];
        std::snprintf(page, sizeof page, "Page %d", mPageIndex + 1);
        g->DrawText(page, 440, 505);
    }
    int y = 340;
    if (Font* heading = SkinFont("FONT_OVERLOAD16OUTLINE")) {
        g->SetFont(heading);
        g->SetColor(Color::ColorFromRGBAndAlpha(kInfoColor, 255));
        const int spacing = heading->GetLineSpacing() - 4;
        y += DrawWrappedText(g, Rect(300, 340, 200, 100), title, spacing, 0);
    }
    // A title 40 high puts the description at 340 + 40 + 30 = 410, or at 395 when the best score
    // is shown at its fixed row of 465.
    y += 30;
    if (best > 0 && small) {
        y -= 15;
        g->SetFont(small);
        g->SetColor(Color::ColorFromRGBAndAlpha(kInfoColor, 255));
        g->DrawText("Your Best: " + FormatWithCommas(best), 302, 465);
    }
    if (Font* plain = SkinFont("FONT_PLAINOUTLINE")) {
        g->SetFont(plain);
        g->SetColor(Color::ColorRGB(255, 255, 255));
        DrawWrappedText(g, Rect(302, y, 198, 200), desc, plain->GetLineSpacing(), -1);
    }
}

}  // namespace Tovi
