/*
 * Checks the setup dialog against a settings store in a temporary folder. Init fills the boxes
 * from the user's stored options, the tests change the box fields directly, and Ok writes them
 * back while Cancel drops them. Both depend on the user's key, which Install creates.
 */
#include "saver/SaverSetupDialog.h"

#include <gtest/gtest.h>

#include "saver/SaverSettings.h"
#include "support/TempDir.h"
#include "tovi/platform/Settings.h"

using Tovi::SaverSettings;
using Tovi::SaverSetupDialog;
using Tovi::Platform::Settings;

namespace {

struct SaverSetupDialogTest : testing::Test {
    ZuboTest::TempDir folder;
    // Members are built in this order: the store needs the folder, and the settings need the
    // store.
    Settings store{folder / "LocalMachine.settings"};
    SaverSettings settings{store, "wren"};
    int32_t Stored(const char* name) {
        // A failed read leaves n alone, so -1 means that nothing is stored, as distinct from a
        // stored 0.
        int32_t n = -1;
        store.ReadNumber(settings.Key(), name, n);
        return n;
    }
};

TEST_F(SaverSetupDialogTest, BoxesShowTheStoredOptionsAndOkStoresThemAsOneOrZero) {
    ASSERT_TRUE(settings.Install("/l"));
    store.WriteNumber(settings.Key(), "Sound", 7);
    SaverSetupDialog dialog(settings);
    dialog.Init();
    EXPECT_TRUE(dialog.mSound);
    EXPECT_FALSE(dialog.mPowersave);   // default
    EXPECT_TRUE(dialog.mPeriodicDim);  // default
    dialog.mPeriodicDim = false;
    EXPECT_EQ(dialog.Ok(), SaverSetupDialog::kOk);
    EXPECT_EQ(dialog.Error(), "");
    // The stored 7 counted as ticked and comes back as 1, so Ok writes the box's state and not the
    // old number.
    EXPECT_EQ(Stored("Sound"), 1);
    EXPECT_EQ(Stored("Powersave"), 0);
    EXPECT_EQ(Stored("PeriodicDim"), 0);
    // Another user's options are their own: none stored, each box shows its default.
    SaverSettings other(store, "ash");
    EXPECT_TRUE(other.Install("/l"));
    SaverSetupDialog otherDialog(other);
    otherDialog.Init();
    EXPECT_TRUE(otherDialog.mSound);
    EXPECT_FALSE(otherDialog.mPowersave);
    EXPECT_TRUE(otherDialog.mPeriodicDim);
}

TEST_F(SaverSetupDialogTest, CancelStoresNothing) {
    ASSERT_TRUE(settings.Install("/l"));
    SaverSetupDialog dialog(settings);
    dialog.Init();
    dialog.mSound = false;
    dialog.mPowersave = true;
    EXPECT_EQ(dialog.Cancel(), SaverSetupDialog::kCancel);
    // Install creates the key without storing these options, so -1 shows that Cancel wrote
    // nothing.
    EXPECT_EQ(Stored("Sound"), -1);
    EXPECT_EQ(Stored("Powersave"), -1);
}

// Never installed for this user: every box unticked, and OK says that it
// saved nothing rather than creating the key.
TEST_F(SaverSetupDialogTest, WithoutTheUsersKeyBoxesAreUntickedAndOkSaysNothingWasSaved) {
    SaverSetupDialog dialog(settings);
    dialog.Init();
    // Without the key the defaults do not apply either, or Sound and PeriodicDim would be ticked.
    EXPECT_FALSE(dialog.mSound || dialog.mPowersave || dialog.mPeriodicDim);
    dialog.mSound = true;
    // Ok still closes the dialog with kOk; the failure shows only in the text from Error.
    EXPECT_EQ(dialog.Ok(), SaverSetupDialog::kOk);
    EXPECT_NE(dialog.Error(), "");
    EXPECT_FALSE(settings.Exists());
}

}  // namespace
