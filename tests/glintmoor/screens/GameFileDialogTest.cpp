// The file question asked in the game's window: the folder's files of the game and the player,
// the keys that move through them, and the name field of saving.
#include "glintmoor/screens/GameFileDialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SkinFixture.h"
#include "support/TempDir.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/ListWidget.h"

namespace Tovi {
namespace {

// The application's questions answered by the test.
class AnsweringApp : public ZuboTest::SkinApp {
public:
    using SkinApp::SkinApp;
    int MessageBoxNarrow(const std::string& text, const std::string&, int) override {
        asked.push_back(text);
        return answer;
    }
    std::vector<std::string> asked;
    int answer = 7;  // No
};

struct Bench {
    Bench() {
        for (int i = 0; i < 30; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "levels/level%02d.dat", i);
            roots.content.Write(name, "x");
        }
        roots.content.Write("levels/level00.jpg", "x");
        roots.user.Write("levels/Mine.dat", "x");
        ZuboTest::SizeManager(manager, 800, 600);
    }
    GameFileDialog::Request Levels(bool save) const {
        GameFileDialog::Request request;
        request.save = save;
        request.title = save ? "Save Level" : "Load Level";
        request.folder = "levels";
        request.patterns = {"*.dat"};
        request.extension = ".dat";
        request.defaultName = "level03.dat";
        return request;
    }
    ZuboTest::ScopedRoots roots;
    ZuboTest::ScopedTestFonts testFonts;
    ZuboTest::SkinServices skin;
    Platform::ManualClock clock{1000};
    AnsweringApp app{clock};
    WidgetManager manager{&app};
};

TEST(GameFileDialogTest, OpeningListsTheFolderAndTheKeysKeepTheChosenLineInSight) {
    Bench bench;
    GameFileDialog dialog(bench.Levels(false));
    dialog.SetBounds(100, 60, 420, dialog.HeightForWidth(420));
    // The game's levels and the player's, in name order with case ignored; no pictures.
    ASSERT_EQ(dialog.mFiles.size(), 31u);
    EXPECT_EQ(dialog.mFiles[0], "level00.dat");
    EXPECT_EQ(dialog.mFiles[30], "Mine.dat");
    EXPECT_EQ(dialog.mNameField, nullptr);
    EXPECT_EQ(dialog.ChosenPath(), "");

    ListWidget& list = *dialog.mList;
    const double page = list.mPageSize;
    ASSERT_GT(page, 3);
    ASSERT_LT(page, 30);
    auto inSight = [&](int line) { return line >= list.mPosition && line + 1 <= list.mPosition + page; };
    for (int i = 0; i < 31; ++i) {
        dialog.OnKeyPress(int(Platform::VKey::Down));
        ASSERT_EQ(list.mSelected, i);
        EXPECT_TRUE(inSight(i)) << i;
    }
    dialog.OnKeyPress(int(Platform::VKey::Down));  // stays on the last line
    EXPECT_EQ(list.mSelected, 30);
    EXPECT_EQ(dialog.ChosenPath(), "levels/Mine.dat");
    for (int i = 0; i < 30; ++i) dialog.OnKeyPress(int(Platform::VKey::Up));
    EXPECT_EQ(list.mSelected, 0);
    EXPECT_EQ(list.mPosition, 0);

    dialog.OnKeyPress(int(Platform::VKey::Down));
    EXPECT_TRUE(dialog.Commit());
    EXPECT_EQ(*dialog.Answer(), "levels/level01.dat");
    EXPECT_TRUE(bench.app.asked.empty());
}

TEST(GameFileDialogTest, SavingTakesTheNameFieldAndReplacesALevelOnlyOnYes) {
    Bench bench;
    GameFileDialog dialog(bench.Levels(true));
    ASSERT_NE(dialog.mNameField, nullptr);
    EXPECT_EQ(dialog.mNameField->mText, "level03.dat");
    struct Case {
        const char* name;
        const char* path;  // empty: no file can be named so
        int answer;
        bool asked, committed;
    } cases[] = {
        {"new", "levels/new.dat", 7, false, true},
        {"new.level", "levels/new.level", 7, false, true},
        // A game level, which the player's copy would hide, and the player's own level.
        {"level03", "levels/level03.dat", 7, true, false},
        {"level03.dat", "levels/level03.dat", 6, true, true},
        {"mine", "levels/mine.dat", 7, true, false},
        {"", "", 6, false, false},
        {" lead", "", 6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.mNameField->SetContent(c.name, true);
        dialog.Answer()->clear();
        bench.app.asked.clear();
        bench.app.answer = c.answer;
        EXPECT_EQ(dialog.ChosenPath(), c.path);
        EXPECT_EQ(dialog.Commit(), c.committed);
        EXPECT_EQ(bench.app.asked.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(*dialog.Answer(), c.committed ? c.path : "");
    }
    // Folders and the characters a file name cannot have are not typed.
    for (char ch : {'/', '\\', ':', '*', '?', '"', '<', '>', '|', '\n'}) EXPECT_FALSE(dialog.AllowChar(1, ch)) << ch;
    EXPECT_TRUE(dialog.AllowChar(1, 'a'));
}

// The mouse wheel scrolls the list of files, whether the dialog itself has the keys (opening) or its
// name field (saving).
TEST(GameFileDialogTest, TheWheelScrollsTheFiles) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        Bench bench;
        GameFileDialog dialog(bench.Levels(save));
        dialog.SetBounds(100, 60, 420, dialog.HeightForWidth(420));
        bench.manager.AttachChild(&dialog);
        ASSERT_NE(bench.manager.mFocusWidget, nullptr);
        EXPECT_EQ(dialog.mList->mPosition, 0);
        bench.manager.OnWheel(-1);  // down
        EXPECT_GT(dialog.mList->mPosition, 0);
        bench.manager.DetachChild(&dialog);
    }
}

}  // namespace
}  // namespace Tovi
