/*
 * Checks the path of a file choice from the request to the stored result, without a real dialog on
 * screen. The fixture's hook takes the dialog's place: it records each request and hands back the
 * text in answer, where an empty text means cancel. ToviFileDialog turns that raw answer into
 * paths, remembers folder and name in the settings, and records or replays the outcome in a demo.
 * The zenity tests cover the layer below, from the command line and its output to a script run in
 * place of the program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestApp.h"
#include "support/TempDir.h"
#include "tovi/app/ToviFileDialog.h"
#include "tovi/platform/FileDialog.h"
#include "tovi/platform/Settings.h"

using namespace Tovi::Platform;
using Tovi::ToviFileDialog;
using ZuboTest::TestApp;

namespace {

const char kKey[] = "SOFTWARE\\Ombrix\\DialogTest";

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        // The hook captures the fixture, so a test can change answer between two calls of Show and
        // the next call sees the new value.
        FileDialog::SetHook([this](const FileDialog::Request& request, std::string& result) {
            requests.push_back(request);
            result = answer;
            return !answer.empty();
        });
    }
    // The hook holds a pointer to this fixture and must be gone before the fixture is destroyed.
    void TearDown() override { FileDialog::SetHook(nullptr); }

    ZuboTest::TempDir config;
    ZuboTest::ScopedRoots roots;
    ManualClock clock{1000};
    // Raw text as a dialog returns it. With multi-select it holds zero bytes, so it must be built
    // with an explicit length.
    std::string answer;
    std::vector<FileDialog::Request> requests;
};

TEST_F(FileDialogTest, FoldersAndNamesAreRemembered) {
    {
        ToviFileDialog first(false);
        first.SetRegistryLocation(kKey, "LevelFile");
        first.SetInitialDirectory("levels", false);  // nothing remembered yet
        first.AddFilter("*.dat;*.lvl", "Levels");
        // The path is split at its last slash: "/home/player/levels" is stored as the folder and
        // "one.dat" as the name.
        answer = "/home/player/levels/one.dat";
        ASSERT_TRUE(first.Show(0));
        EXPECT_EQ(first.GetFirstResult(), "/home/player/levels/one.dat");
        EXPECT_EQ(requests.back().directory, "levels");
        EXPECT_EQ(requests.back().fileName, "");
        EXPECT_TRUE(requests.back().mustExist);
    }
    Settings store(Settings::Root::LocalMachine);
    std::string text;
    // The value names are the name given to SetRegistryLocation with "_dir" or "_file" added.
    EXPECT_TRUE(store.ReadText(kKey, "LevelFile_dir", text));
    EXPECT_EQ(text, "/home/player/levels");
    EXPECT_TRUE(store.ReadText(kKey, "LevelFile_file", text));
    EXPECT_EQ(text, "one.dat");

    // Remembered values win over an unforced start folder; a forced one wins.
    ToviFileDialog again(true);
    again.SetRegistryLocation(kKey, "LevelFile");
    again.SetInitialDirectory("levels", false);
    again.SetOverwritePrompt(true);
    answer.clear();  // cancel
    EXPECT_FALSE(again.Show(0));
    EXPECT_EQ(requests.back().directory, "/home/player/levels");
    EXPECT_EQ(requests.back().fileName, "one.dat");
    EXPECT_TRUE(requests.back().save && requests.back().overwritePrompt);
    // A save dialog may name a new file, so it does not demand an existing one as the open dialog
    // above does.
    EXPECT_FALSE(requests.back().mustExist);
    EXPECT_TRUE(again.mResults.empty());
    EXPECT_TRUE(store.ReadText(kKey, "LevelFile_file", text));
    EXPECT_EQ(text, "one.dat");  // a cancel writes nothing
    again.SetInitialDirectory("levels", true);
    // A name set by the caller replaces the remembered "one.dat", just as the forced folder
    // replaces the remembered one.
    again.SetDefaultFileName("two.dat");
    again.Show(0);
    EXPECT_EQ(requests.back().directory, "levels");
    EXPECT_EQ(requests.back().fileName, "two.dat");

    // Without a registry location nothing is read or written.
    ToviFileDialog plain(false);
    answer = "/tmp/x.png";
    EXPECT_TRUE(plain.Show(0));
    // The folder stored above stays under its key; a dialog without a location starts with an
    // empty one.
    EXPECT_EQ(requests.back().directory, "");
}

TEST_F(FileDialogTest, MultiSelectAnswersAndLongNames) {
    using Tovi::FileDialog;
    // In a multi-select answer the folder comes first, then the names, each ended by a zero byte,
    // with one more zero byte at the end. The length 9 is given because a plain literal would stop
    // after "dir".
    EXPECT_EQ(FileDialog::SplitAnswer(std::string("dir\0a\0b\0\0", 9), true),
              (std::vector<std::string>{"dir/a", "dir/b"}));
    // With one file chosen there is no separate folder entry; the single entry is already the full
    // path and gets nothing put before it.
    EXPECT_EQ(FileDialog::SplitAnswer(std::string("/full/path.dat\0\0", 16), true),
              (std::vector<std::string>{"/full/path.dat"}));
    EXPECT_EQ(FileDialog::SplitAnswer("/full/path.dat", false), (std::vector<std::string>{"/full/path.dat"}));

    ToviFileDialog multi(false);
    multi.mMultiSelect = true;
    multi.SetRegistryLocation(kKey, "ImageFile");
    answer = std::string("/pics\0a.png\0b.png\0\0", 19);
    ASSERT_TRUE(multi.Show(0));
    EXPECT_EQ(multi.mResults, (std::vector<std::string>{"/pics/a.png", "/pics/b.png"}));
    Settings store(Settings::Root::LocalMachine);
    std::string text;
    EXPECT_TRUE(store.ReadText(kKey, "ImageFile_dir", text));
    EXPECT_EQ(text, "/pics");
    EXPECT_FALSE(store.ReadText(kKey, "ImageFile_file", text));  // no name with multi-select

    // Names beyond the dialog's buffer are cut going in and refused coming out.
    ToviFileDialog longName(false);
    longName.SetDefaultFileName(std::string(9000, 'n'));
    // One slash and 8191 letters make 8192 characters, one more than fits. Show then fails
    // although the hook itself reported success.
    answer = "/" + std::string(8191, 'x');
    EXPECT_FALSE(longName.Show(0));
    EXPECT_EQ(requests.back().fileName.size(), 8191u);
}

TEST_F(FileDialogTest, ZenityCommandLineAndAnswers) {
    FileDialog::Request request;
    request.save = true;
    request.overwritePrompt = true;
    request.title = "Save Level";
    // Backslashes become slashes and the file name is joined on, giving "levels/mine/new.dat". In
    // the filter the semicolons become spaces.
    request.directory = "levels\\mine";
    request.fileName = "new.dat";
    request.filters = {{"*.dat;*.lvl", "Levels"}};
    EXPECT_EQ(FileDialog::ZenityArguments(request),
              (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                        "--title=Save Level", "--filename=levels/mine/new.dat",
                                        "--file-filter=Levels | *.dat *.lvl"}));
    FileDialog::Request folders;
    folders.pickFolder = true;
    folders.multiSelect = true;
    // Program texts are Windows-1252 and zenity's are UTF-8, so the byte E9 must go out as C3 A9.
    // Output read back takes the opposite way.
    folders.title = "Caf\xE9";
    // No folder or name was requested, so no --filename argument appears.
    EXPECT_EQ(FileDialog::ZenityArguments(folders),
              (std::vector<std::string>{"zenity", "--file-selection", "--directory", "--multiple",
                                        "--separator=\n", "--title=Caf\xC3\xA9"}));

    std::string result;
    EXPECT_TRUE(FileDialog::ParseZenityOutput("/a/caf\xC3\xA9.dat\n", false, result));
    EXPECT_EQ(result, "/a/caf\xE9.dat");
    // Zenity prints full paths, one a line. They are regrouped into the folder-first form that
    // SplitAnswer reads: "/a", "x.dat", "y.dat" and the closing zero bytes, 16 bytes in all.
    EXPECT_TRUE(FileDialog::ParseZenityOutput("/a/x.dat\n/a/y.dat\n", true, result));
    EXPECT_EQ(result, std::string("/a\0x.dat\0y.dat\0\0", 16));
    EXPECT_FALSE(FileDialog::ParseZenityOutput("\n", false, result));
    // A name without a Windows-1252 form is left out, never shortened into
    // another name.
    EXPECT_FALSE(FileDialog::ParseZenityOutput("/a/\xE4\xB8\xAD.dat\n", false, result));
    EXPECT_FALSE(FileDialog::ParseZenityOutput("\x8F\n", false, result));
    // One of two paths is dropped, and the one left comes back as a plain full path without zero
    // bytes.
    EXPECT_TRUE(FileDialog::ParseZenityOutput("/a/\xE4\xB8\xAD.dat\n/a/y.dat\n", true, result));
    EXPECT_EQ(result, "/a/y.dat");
}

// Zenity as found on the PATH: one that answers (a cancel too) is asked again; one that its shell
// cannot find or run, or that dies of a signal, counts as absent from then on, so that the program
// asks in its own window.
TEST_F(FileDialogTest, AZenityThatCannotRunCountsAsAbsent) {
    struct Case {
        const char* script;
        bool answered, availableAfter;
    } cases[] = {
        {"echo /a/chosen.dat", true, true},
        {"exit 1", false, true},
        {"exit 127", false, false},
        {"exit 126", false, false},
        {"kill -SEGV $$", false, false},
    };
    // The values are copied into strings before setenv, which may make the pointers from getenv
    // invalid. Afterwards display serves just to tell an unset variable from an empty one.
    const char* path = std::getenv("PATH");
    const char* display = std::getenv("DISPLAY");
    const std::string oldPath = path ? path : "", oldDisplay = display ? display : "";
    ZuboTest::TempDir bin;
    // The temporary folder replaces the whole PATH, so the script is the zenity that gets found.
    // The script names its shell by full path and uses shell built-ins, so it needs no PATH
    // itself.
    setenv("PATH", bin.Path().c_str(), 1);
    setenv("DISPLAY", ":99", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The fixture's hook would answer in place of the script, so it is removed first.
        FileDialog::SetHook(nullptr);
        bin.Write("zenity", std::string("#!/bin/sh\n") + c.script + "\n");
        std::filesystem::permissions(bin.Path() / "zenity", std::filesystem::perms::owner_all);
        // Must hold at the start of each round, even when the round before ended with zenity
        // counted as absent.
        EXPECT_TRUE(FileDialog::Available());
        FileDialog::Request request;
        std::string result;
        EXPECT_EQ(FileDialog::Show(request, result), c.answered);
        EXPECT_EQ(FileDialog::Available(), c.availableAfter);
    }
    setenv("PATH", oldPath.c_str(), 1);
    if (display)
        setenv("DISPLAY", oldDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

TEST_F(FileDialogTest, DemoReplaysTheOutcomeWithoutTheDialog) {
    Tovi::Buffer stream;
    {
        TestApp rec(clock);
        rec.mRecordingDemo = true;
        ToviFileDialog pick(false);
        pick.mMultiSelect = true;
        answer = std::string("/lv\0a.dat\0b.dat\0\0", 18);
        ASSERT_TRUE(pick.Show(0));
        ToviFileDialog cancelled(false);
        answer.clear();
        EXPECT_FALSE(cancelled.Show(0));
        // The bytes are copied out because the recording application ends with this block, before
        // the playing one is created.
        stream.AssignBytes(rec.mDemoBuffer.Data(), rec.mDemoBuffer.ByteLength());
    }
    size_t shown = requests.size();
    TestApp play(clock);
    play.mPlayingDemo = true;
    play.mDemoBuffer.AssignBytes(stream.Data(), stream.ByteLength());
    answer = "/never/this.dat";
    ToviFileDialog pick(false);
    // This dialog is not set to multi-select, yet two paths come back: during playback the outcome
    // is read from the stream and answer is ignored.
    EXPECT_TRUE(pick.Show(0));
    EXPECT_EQ(pick.mResults, (std::vector<std::string>{"/lv/a.dat", "/lv/b.dat"}));
    ToviFileDialog cancelled(false);
    EXPECT_FALSE(cancelled.Show(0));
    EXPECT_TRUE(cancelled.mResults.empty());
    EXPECT_EQ(requests.size(), shown);  // no dialog during playback
    // Playback consumed exactly what was recorded, the cancelled dialog included; a leftover would
    // put later reads out of step.
    EXPECT_TRUE(play.DemoStreamExhausted());
}

TEST_F(FileDialogTest, AHugeCountFromADemoIsBounded) {
    Tovi::Buffer stream;
    {
        TestApp rec(clock);
        rec.mRecordingDemo = true;
        bool result = true;
        int32_t count = 0x7FFFFFFF;
        std::string path = "/one";
        // Written in the order in which playback reads an outcome: success, number of paths, then
        // the paths. The count claims 2147483647 paths while one follows.
        rec.SyncDemoBool(result);
        rec.SyncDemoInt(count);
        rec.SyncDemoString(path);
        stream.AssignBytes(rec.mDemoBuffer.Data(), rec.mDemoBuffer.ByteLength());
    }
    TestApp play(clock);
    play.mPlayingDemo = true;
    play.mDemoBuffer.AssignBytes(stream.Data(), stream.ByteLength());
    ToviFileDialog pick(false);
    pick.Show(0);
    // Reading has to stop with the data, not with the count; otherwise the list would fill up with
    // empty paths.
    EXPECT_EQ(pick.mResults, (std::vector<std::string>{"/one"}));
}

}  // namespace
