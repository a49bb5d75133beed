#include "glintmoor/screens/ReplayFileDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "SkinFixture.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/MyReplayEdit.h"
#include "glintmoor/screens/ReplayFileDialogHost.h"
#include "support/TempDir.h"
#include "tovi/widgets/ListWidget.h"

namespace Tovi {
namespace {

class FileDialogHost : public ReplayFileDialogHost {
public:
    PlayerInfo* CurrentPlayer() override { return &profile; }
    GlintDialog* PopUpDialog(int, bool, const std::string&, const std::string&, const std::string&,
                             int) override {
        return nullptr;
    }
    Dialog* CloseDialog(int) override { return nullptr; }
    void ShowMainMenu() override {}
    void ShowReplayBoard() override {}
    PlayerInfo profile;
};

void Type(MyReplayEdit* field, const std::string& text) {
    for (char ch : text) field->OnChar(ch);
}

TEST(ReplayFileDialogTest, TheListFollowsTheTypingAndTheDateOrderIsKeptInTheProfile) {
    ZuboTest::ScopedRoots roots;
    ZuboTest::SkinBench bench;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int i = 1; i <= 15; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "userdata/replays/Shot%02d.zubo", i);
        const auto path = roots.user.Write(name, "x");
        // Shot07 is the newest, then the others by number.
        std::filesystem::last_write_time(path, now - std::chrono::hours(i == 7 ? 0 : i + 1));
    }
    FileDialogHost host;
    ReplayFileDialog dialog(host, nullptr, false, -1, false);
    dialog.SetBounds(100, 60, 400, dialog.HeightForWidth(400));
    ASSERT_TRUE(dialog.mSortByDate->mVisible);
    EXPECT_EQ(dialog.mList->LineAt(0), "Shot01");

    // The first character must be a letter or a digit; later ones may be a bracket.
    MyReplayEdit* field = dialog.mNameField;
    field->SetContent("", true);
    Type(field, "(s");
    EXPECT_EQ(field->mText, "s");
    Type(field, "(");
    EXPECT_EQ(field->mText, "s(");
    field->SetContent("", true);

    // A prefix scrolls to where the name would stand without choosing a line; the whole name in
    // any case chooses it.
    ASSERT_LT(dialog.mList->mPageSize, 15);
    Type(field, "Shot14x");
    EXPECT_EQ(dialog.mList->mSelected, -1);
    EXPECT_GT(dialog.mList->mPosition, 0);
    field->SetContent("", true);
    Type(field, "sHoT14");
    EXPECT_EQ(dialog.mList->mSelected, 13);

    dialog.mSortByDate->SetTicked(true, true);
    EXPECT_TRUE(host.profile.mReplaysByDate);
    EXPECT_TRUE(host.profile.mChanged);
    EXPECT_EQ(dialog.mList->LineAt(0), "Shot07");
    EXPECT_EQ(dialog.mList->LineAt(1), "Shot01");

    // The next dialog starts in date order, at the last name played.
    host.profile.mLastReplayName = "shot03";
    ReplayFileDialog next(host, nullptr, false, -1, false);
    EXPECT_TRUE(next.mSortByDate->IsTicked());
    EXPECT_EQ(next.mList->LineAt(0), "Shot07");
    EXPECT_EQ(next.Name(), "Shot03");
    EXPECT_EQ(next.mList->LineAt(next.mList->mSelected), "Shot03");

    // Fewer than fifteen files: no sort box, name order.
    std::filesystem::remove(roots.user / "userdata/replays/Shot01.zubo");
    ReplayFileDialog fewer(host, nullptr, false, -1, false);
    EXPECT_FALSE(fewer.mSortByDate->mVisible);
    EXPECT_EQ(fewer.mList->LineAt(0), "Shot02");
}

}  // namespace
}  // namespace Tovi
