#include <gtest/gtest.h>

#include "glintmoor/app/GlintmoorApp.h"
#include "tovi/widgets/Widget.h"

// The game runs on the product layer: the application is the one that the
// product and online seams reach, with the game's identity and screen.
TEST(GlintmoorAppTest, IsTheProductLayersApplicationWithTheGamesIdentity) {
    Tovi::GlintmoorApp app;
    EXPECT_EQ(Tovi::gToviAppProduct, &app);
    EXPECT_EQ(Tovi::gToviApp, &app);
    EXPECT_EQ(app.mRegistryKey, "Ombrix\\Zubo");
    EXPECT_EQ(app.mWidth, 800);
    EXPECT_EQ(app.mHeight, 600);
}

// The next screen slides in the way the last one left; before any slide-out
// it shows where it stands.
TEST(GlintmoorAppTest, SlideInFollowsTheLastSlideOutDirection) {
    Tovi::GlintmoorApp app;
    Tovi::Widget first, second;
    first.SetBounds(0, 0, 800, 600);
    second.SetBounds(0, 0, 800, 600);

    app.SlideIn(&first);
    EXPECT_EQ(app.mWidgetMover.FindEntry(&first, false), nullptr);

    app.SlideOut(nullptr, 3, false);  // ignored, the direction is kept
    app.SlideOut(&first, 2, false);
    app.SlideOut(&first, 0, false);  // direction 0 does not replace the last one
    app.SlideIn(&second);
    app.mWidgetMover.Update();
    EXPECT_EQ(second.mX, -760);  // direction 2 enters from the left
    app.mWidgetMover.Clear();
}
