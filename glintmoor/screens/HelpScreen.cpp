/*
 * Shows the help pages as an 800 by 600 widget, drawing its texts and pictures from two tables
 * indexed by the current page less one. The constructor decides once whether pages can be turned,
 * and both the attached buttons and the painted header follow that choice. Button releases arrive
 * with an id and either change the page, which asks for a repaint, or leave through the host.
 * Character 0 is selected when the screen is built, and OK gives the earlier one back.
 */
#include "glintmoor/screens/HelpScreen.h"

#include <cstdio>

#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/ScreenHost.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"

namespace Tovi {

namespace {

// The pictures' column (its frames from x 24 to 158) and the rows of text right of it: the page
// keeps the same margin at both sides.
constexpr int kPictureX = 32, kRowX = 162, kRowY = 170, kRowWidth = 614, kRowHeight = 70, kRowGap = 20;
constexpr int kTextX = 170;
constexpr uint32_t kHeadingColor = 0xB6FFFF, kIntroColor = 0xFFFFAA;
// The picture column of each page; -1 for the game modes' single picture.
constexpr int kIconColumns[HelpScreen::kPages] = {0, 1, 2, 3, -1, 4, 5, 6};


}  // namespace

// Entries stand in page order and must keep step with kIconColumns. A null second line is allowed:
// DrawIntro skips it, and DrawRow moves the remaining line down. Row lines are not wrapped, so
// each has to fit the row's width as written.
const HelpScreen::Page HelpScreen::kPageTexts[kPages] = {
    {"Controls",
     {"Move your mouse cursor to the point that you want the ball to go.",
      "The aimer will automatically point so that the ball heads to that point."},
     {{"Click the left mouse button to fire the ball.",
       "The ball will head right to where your mouse was when you clicked."},
      {"Hold down the right mouse button to speed up time.",
       "Let go of it to watch the ball at its usual pace."},
      {"Use the mouse wheel to make small angle adjustments.", "Each notch turns the launcher a tiny bit."},
      {"The left and right arrow keys will also make small angle adjustments.",
       "Hold a key down to keep turning."}}},
    {"Pegs",
     {"There are four types of pegs in Zubo.", nullptr},
     {{"Pegs can be both round and rectangular.", nullptr},
      {"Orange pegs are worth 10x the value of blue pegs.", "Hit every orange peg to beat the level."},
      {"The purple peg is worth 50x the value of the blue pegs.",
       "It moves to a new blue peg after every shot."},
      {"The green peg activates your magic power.", "Each character has a different power to try."}}},
    {"Scoring",
     {"The amount of points you get for a shot is the total value of all of the pegs",
      "multiplied by the number of pegs you hit."},
     {{"Every peg that you hit on a shot adds to a subtotal score.",
       "The subtotal is shown as the ball bounces around."},
      {"The value of the pegs goes up as you eliminate orange pegs.",
       "The meter on the right shows how much they are worth."},
      {"Certain cool shots give you extra style points.  These points add directly",
       "to your score and are not multiplied."},
      {"After beating a level you earn extra points from the bonus holes.",
       "The last ball drops into one of them, so watch where it lands!"}}},
    {"Freeball",
     {"There are a few different ways to get a freeball.", nullptr},
     {{"You get a freeball if your ball lands in the bottom bucket.", nullptr},
      {"Scoring 25K, 75K, and 125K on a shot also gives you a freeball.", nullptr},
      {"If you don't hit any pegs on a shot then you may be awarded", "a freeball by pure luck."},
      {"In duel mode, you must hit at least one peg for your freeball to count.",
       "Otherwise the ball goes to your opponent."}}},
    {"Game Modes",
     {"There are four game modes in Zubo.", nullptr},
     {{"Adventure mode allows you to train with all the zubo masters.",
       "Each stage brings a new friend and a new power."},
      {"Quick Play mode lets you select an individual level to play.",
       "Only levels you have reached in Adventure mode are open."},
      {"Duel mode allows you to compete in a two player version of Zubo.",
       "Play a friend at the same computer, or the computer itself."},
      {"Challenge mode presents you with extra difficult Zubo feats.",
       "Finish them all to earn a special trophy."}}},
    {"Duel Mode",
     {"Duel Mode has slightly different rules than the single player modes.", nullptr},
     {{"In Duel Mode, two players take turns shooting the ball.", "Each player has a score of their own."},
      {"You must hit at least one orange peg on a shot.", "Or else your shot's score does not count."},
      {"You must hit at least one peg for a freeball to count.", "A ball in the bucket alone is not enough."},
      {"The game ends either when a player eliminates the last orange peg or",
       "when both players run out of balls."}}},
    {"Instant Replays",
     {"Instant replays are useful for reliving your favorite shots and showing them",
      "to your friends and family over and over again."},
     {{"Click the instant replay button on the bottom right of the game to", "watch your last shot again."},
      {"Right click the instant replay button to enable an advanced mode in which",
       "you can pick any shot of the level to watch."},
      {"Hold down the left mouse button in the play area to activate slow motion.",
       "Great for seeing exactly which pegs the ball touched."},
      {"You can save replays and view them later!",
       "Saved replays are found under Replays in the main menu."}}},
    {"Extra Tidbits",
     {"What else, what else, what else?", nullptr},
     {{"After beating Adventure mode, you can replay it again using any zubo", "master that you like."},
      {"Clearing all of the pegs on a level gives you a bonus blue ribbon!", nullptr},
      {"It's rumored that there's a level of Zubo mastery beyond grand master.",
       "Only the most patient players will find it."},
      {"You can double click on zubo replay files to view them.",
       "They open in the game, which starts if it is not running."}}},
};

HelpScreen::HelpScreen(ScreenHost& host, bool fromGame) : mFromGame(fromGame), mHost(host) {
    Widget::SetBounds(0, 0, 800, 600);
    mPriority = 1;
    mOkButton = CreateGlintImageButton(kOk, this, SkinImage("IMAGE_DLG_GREENOK"), false);
    mOkButton->MoveTo(741, 541);
    AttachChild(mOkButton);
    Image* brown = SkinImage("IMAGE_DLG_BROWNBUTTON2");
    // The paging buttons are made even when they will not be attached, because Tick moves them
    // without a test.
    mPreviousButton = CreateGlintButton(kPrevious, this, "Previous", brown);
    mNextButton = CreateGlintButton(kNext, this, "Next", brown);
    mPreviousButton->MoveTo(40, 540);
    mNextButton->PlaceRelative(PLACE_RIGHT_OF | PLACE_ALIGN_TOP, mPreviousButton, 10, 0, 0, 0);
    // mNavigation records that the paging buttons were attached, so that Paint draws their overlay
    // and the page counter to match.
    if (host.IsDialogOpen(kOptionsDialogId)) {
        AttachChild(mPreviousButton);
        AttachChild(mNextButton);
        mNavigation = true;
    }
    // The current character has to be read before character 0 replaces it, or OK would have
    // nothing to restore.
    mSavedCharacter = host.CurrentCharacter();
    host.SelectCharacter(0);
    SetPage(1);
}

HelpScreen::~HelpScreen() {
    // Previous and Next may never have been attached, so the child list cannot be relied on to
    // reach them; the children are detached first and the three buttons are then deleted one by
    // one.
    DetachAllChildren(false, false);
    delete mOkButton;
    delete mPreviousButton;
    delete mNextButton;
}

void HelpScreen::SetPage(int page) {
    // A page out of range goes to the far end, not by remainder: 0 gives 8, 9 gives 1, and 12 also
    // gives 1. Keeping mPage within 1 to 8 matters because the page tables are indexed with mPage
    // - 1 unchecked.
    if (page < 1) page = kPages;
    if (page > kPages) page = 1;
    mPage = page;
    Invalidate();
}

// Rows are 70 high with gaps of 20, so their tops fall at 170, 260, 350 and 440 and the last ends
// at 510. The row number is not checked.
Rect HelpScreen::RowRect(int row) {
    return Rect(kRowX, kRowY + row * (kRowHeight + kRowGap), kRowWidth, kRowHeight);
}

void HelpScreen::Tick() {
    Widget::Tick();
    // Set again at each tick, so the constructor's positions last only until the first one. Next
    // is placed from Previous and must come after it.
    mPreviousButton->MoveTo(266, 553);
    mNextButton->PlaceRelative(PLACE_RIGHT_OF | PLACE_ALIGN_TOP, mPreviousButton, 22, 0, 0, 0);
}

void HelpScreen::OnButtonRelease(int id) {
    switch (id) {
        case kOk:
            // The character is restored first, and nothing of this screen is used after the host
            // is told to leave.
            mHost.SelectCharacter(mSavedCharacter);
            mHost.LeaveHelpScreen();
            return;
        case kPrevious:
            SetPage(mPage - 1);
            return;
        case kNext:
            SetPage(mPage + 1);
            return;
        default:
            return;
    }
}

void HelpScreen::Paint(Graphics* g) {
    // Later drawing covers earlier: background, overlay, texts, then pictures. A skin picture or
    // font that is null just leaves its part undrawn.
    if (Image* back = SkinImage("IMAGE_HELP_SCREEN")) g->DrawImage(back, 0, 0);
    if (mNavigation) {
        if (Image* overlay = SkinImage("IMAGE_HELP_BUTTONOVERLAY")) g->DrawImage(overlay, 224, 541);
    }
    DrawPage(g);
    if (Font* heading = SkinFont("FONT_OVERLOAD24GRAD1")) {
        g->SetFont(heading);
        g->SetColor(Color::ColorFromRGBAndAlpha(kHeadingColor, 255));
        if (mNavigation) {
            g->DrawText("How to Play", 100, 50);
            char counter[32];
            std::snprintf(counter, sizeof counter, "Page %d of %d", mPage, kPages);
            g->DrawText(counter, 540, 50);
        } else {
            DrawCenteredLine(g, 50, "How to Play");
        }
    }
    if (Font* name = SkinFont("FONT_OVERLOAD24OUTLINE")) {
        g->SetFont(name);
        g->SetColor(Color::ColorRGB(255, 255, 255));
        DrawCenteredLine(g, kNameBaseline, kPageTexts[mPage - 1].name);
    }
    Image* frame = SkinImage("IMAGE_DLG_BLUEFRAME");
    for (const Picture& picture : Pictures()) {
        if (picture.column < 0)
            g->DrawImage(picture.image, picture.at.mX, picture.at.mY);
        else
            g->DrawImageCell(picture.image, picture.at.mX, picture.at.mY, picture.column, picture.row);
        // The frame goes on after its picture, so its edge lies over the picture's.
        if (frame) g->DrawNinePartImage(FrameAround(picture.at), frame);
    }
}

// The row in the icon sheet is the row on the page, and the column belongs to the page: page 6 has
// column 4, so its third picture is column 4, row 2, drawn at y 350. The list is empty when the
// skin has no picture, and Paint then draws no frames either.
std::vector<HelpScreen::Picture> HelpScreen::Pictures() {
    std::vector<Picture> pictures;
    const int column = kIconColumns[mPage - 1];
    if (column < 0) {
        if (Image* modes = SkinImage("IMAGE_HELP_MODES"))
            pictures.push_back({modes, -1, 0, Rect(kPictureX, 170, modes->GetWidth(), modes->GetHeight())});
        return pictures;
    }
    Image* icons = SkinImage("IMAGE_HELP_ICONS");
    if (!icons) return pictures;
    for (int row = 0; row < kRows; ++row)
        pictures.push_back({icons, column, row, Rect(kPictureX, 170 + 90 * row, icons->GetCellWidth(), icons->GetCellHeight())});
    return pictures;
}

// The frame begins 8 pixels out at the left and top but reaches only 6 past the right and bottom,
// as the size grows by 14: a 120 by 70 picture at (32, 170) gets a 134 by 84 frame at (24, 162).
Rect HelpScreen::FrameAround(const Rect& picture) {
    return Rect(picture.mX - 8, picture.mY - 8, picture.mWidth + 14, picture.mHeight + 14);
}

void HelpScreen::DrawPage(Graphics* g) {
    const Page& page = kPageTexts[mPage - 1];
    DrawIntro(g, page.intro[0], page.intro[1]);
    for (int row = 0; row < kRows; ++row) DrawRow(g, row, page.rows[row][0], page.rows[row][1], nullptr);
}

void HelpScreen::DrawIntro(Graphics* g, const char* line1, const char* line2) {
    Font* font = SkinFont("FONT_PLAINOUTLINE");
    if (!font) return;
    g->SetFont(font);
    g->SetColor(Color::ColorFromRGBAndAlpha(kIntroColor, 255));
    // Each line has a fixed top, 114 and 132, so a missing first line does not pull the second up.
    if (line1) DrawWrappedText(g, Rect(60, kIntroTop, 680, 40), line1, -1, 0);
    if (line2) DrawWrappedText(g, Rect(60, kIntroTop + kLineStep, 680, 40), line2, -1, 0);
}

void HelpScreen::DrawRow(Graphics* g, int row, const char* first, const char* second, const char* third) {
    Font* font = SkinFont("FONT_PLAINOUTLINE");
    if (!font) return;
    auto empty = [](const char* line) { return !line || !*line; };
    // Fewer lines start lower, so the block stays about centred in its row. In row 0 three lines
    // stand at 193, 211 and 229, two at 201 and 219, and one at 209. The third line is tested
    // first: when it has text the offset is 0 even if the second is empty.
    const int offset = !empty(third) ? 0 : !empty(second) ? 8 : 16;
    const int y = RowRect(row).mY + 23 + offset;
    g->SetFont(font);
    g->SetColor(Color::ColorRGB(255, 255, 255));
    const char* lines[3] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        if (!empty(lines[i])) g->DrawText(lines[i], kTextX, y + i * kLineStep);
    }
}

}  // namespace Tovi
