#pragma once

#include <vector>

#include "tovi/graphics/Rect.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/CheckboxListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class GlintButton;
class Graphics;
class Image;
class ScreenHost;

// "How to Play": eight pages, each a name, an introduction and four illustrated rows of text.
// Opened from the options dialog it pages with Previous and Next; otherwise only the first page
// is shown. OK closes it.
class HelpScreen : public Widget, public ButtonListener, public CheckboxListener {
public:
    enum ButtonId { kOk = 0, kPrevious = 1, kNext = 2 };
    static constexpr int kPages = 8;
    static constexpr int kRows = 4;
    static constexpr int kOptionsDialogId = 16;
    // The page's name (its base line) and under it its introduction's lines (the first one's top,
    // then a line every kLineStep); the rows' lines follow each other at the same step.
    static constexpr int kNameBaseline = 102, kIntroTop = 114, kLineStep = 18;

    struct Page {
        const char* name;
        const char* intro[2];
        const char* rows[kRows][2];
    };
    static const Page kPageTexts[kPages];

    // fromGame: opened from a duel in play (the pages are the same).
    HelpScreen(ScreenHost& host, bool fromGame);
    ~HelpScreen() override;

    // Pages wrap around: below 1 is 8, above 8 is 1.
    void SetPage(int page);
    static Rect RowRect(int row);
    // The page's pictures: the picture to draw (a cell of it, or the whole picture when the column
    // is -1) and where it goes; each is framed by FrameAround of its rectangle.
    struct Picture {
        Image* image;
        int column, row;
        Rect at;
    };
    std::vector<Picture> Pictures();
    static Rect FrameAround(const Rect& picture);

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnButtonRelease(int id) override;

    GlintButton* mOkButton = nullptr;
    GlintButton* mPreviousButton = nullptr;
    GlintButton* mNextButton = nullptr;
    bool mNavigation = false;
    bool mFromGame = false;
    int mPage = 1;
    int mSavedCharacter = 0;

private:
    void DrawIntro(Graphics* g, const char* line1, const char* line2);
    void DrawRow(Graphics* g, int row, const char* first, const char* second, const char* third);
    void DrawPage(Graphics* g);

    ScreenHost& mHost;
};

}  // namespace Tovi
