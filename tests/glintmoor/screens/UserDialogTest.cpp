/*
 * Checks the player list dialog against a fake host that supplies the profiles and logs each
 * request as text. The dialog builds its list in the constructor from the profiles and the current
 * player, so both are set first. It never renames or deletes a profile itself: the buttons pass
 * the selected name to the host, and RemoveSelectedName and RenameSelected bring the list up to
 * date.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogHostFake.h"
#include "SkinFixture.h"
#include "glintmoor/screens/UserDialog.h"
#include "tovi/widgets/ListWidget.h"

namespace Tovi {
namespace {

using Lines = std::vector<std::string>;

TEST(UserDialogTest, ListsTheCurrentPlayerFirstAndSelectedAndNoNameTwice) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    for (const char* name : {"Ash", "Bo", "Cy"}) host.profiles.CreateProfile(name);
    host.current = host.profiles.Find("Bo");
    UserDialog roster(host);
    EXPECT_EQ(roster.mList->mLines, (Lines{"Bo", "Ash", "Cy"}));
    EXPECT_EQ(roster.GetSelectedName(), "Bo");

    // With no current player the names keep their own order and none is selected, which reads as
    // an empty name.
    host.current = nullptr;
    UserDialog nobody(host);
    EXPECT_EQ(nobody.mList->mLines, (Lines{"Ash", "Bo", "Cy"}));
    EXPECT_EQ(nobody.GetSelectedName(), "");
}

TEST(UserDialogTest, RemovingTheSelectedNameSelectsTheNameBefore) {
    struct Case {
        bool createLine;
        Lines lines;
        int selected;
        Lines after;
        std::string selectedAfter;
    } cases[] = {
        {false, {"Ash", "Bo"}, 0, {"Bo"}, "Bo"},
        {false, {"Ash", "Bo", "Cy"}, 2, {"Ash", "Bo"}, "Bo"},
        {false, {"Ash"}, 0, {}, ""},
        {true, {UserDialog::kCreateLine, "Ash", "Bo"}, 1, {UserDialog::kCreateLine, "Bo"}, "Bo"},
        {true, {UserDialog::kCreateLine, "Ash", "Bo"}, 2, {UserDialog::kCreateLine, "Ash"}, "Ash"},
        {true, {UserDialog::kCreateLine, "Ash"}, 1, {UserDialog::kCreateLine}, ""},
    };
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines.size() << " lines, " << c.selected << " selected");
        UserDialog roster(host);
        roster.mCreateLine = c.createLine;
        for (const std::string& line : c.lines) roster.mList->AppendLine(line, false);
        roster.mList->SelectLine(c.selected);
        roster.RemoveSelectedName();
        EXPECT_EQ(roster.mList->mLines, c.after);
        EXPECT_EQ(roster.GetSelectedName(), c.selectedAfter);
        // Renaming never touches the create line.
        roster.RenameSelected("Zed");
        if (c.createLine) {
            EXPECT_EQ(roster.mList->LineAt(0), UserDialog::kCreateLine);
        }
    }
}

TEST(UserDialogTest, ButtonsAndClicksHandTheSelectedNameToTheApplication) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    for (const char* name : {"Ash", "Bo"}) host.profiles.CreateProfile(name);
    UserDialog roster(host);
    // Without a selection Rename and Delete do nothing.
    roster.OnButtonRelease(UserDialog::kRenameButton);
    roster.OnButtonRelease(UserDialog::kDeleteButton);
    roster.OnButtonRelease(UserDialog::kCreateButton);
    EXPECT_EQ(host.log, "new-user");

    host.log.clear();
    // The arguments are list id, line and click count. One click selects Bo; the double click
    // further down selects Ash and also accepts the dialog.
    roster.OnLineClicked(0, 1, 1);
    roster.OnButtonRelease(UserDialog::kRenameButton);
    roster.OnButtonRelease(UserDialog::kDeleteButton);
    roster.OnLineClicked(0, 0, 2);
    EXPECT_EQ(host.log, "rename Bo, delete Bo, roster yes");
    EXPECT_EQ(roster.GetSelectedName(), "Ash");

    // A click on the create line asks for a new player with a click sound.
    host.log.clear();
    roster.mCreateLine = true;
    roster.OnLineClicked(0, 0, 1);
    EXPECT_EQ(host.log, "new-user");
    EXPECT_EQ(bench.app.sounds, std::vector<int>{11});
    EXPECT_EQ(roster.GetSelectedName(), "Ash");
}

}  // namespace
}  // namespace Tovi
