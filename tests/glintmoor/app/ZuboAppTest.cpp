#include <gtest/gtest.h>

#include "glintmoor/app/ZuboApp.h"

// The game runs on the product layer: the application is the one that the
// product and online seams reach, with the game's identity and screen.
TEST(ZuboAppTest, IsTheProductLayersApplicationWithTheGamesIdentity) {
    Tovi::ZuboApp app;
    EXPECT_EQ(Tovi::gToviAppProduct, &app);
    EXPECT_EQ(Tovi::gToviApp, &app);
    EXPECT_EQ(app.mRegistryKey, "Ombrix\\Zubo");
    EXPECT_EQ(app.mWidth, 800);
    EXPECT_EQ(app.mHeight, 600);
}
