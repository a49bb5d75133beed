/*
 * Runs the character dialog against a fake game that logs each hand-over, so a test can check both
 * what was called and in what order. A choice travels from a click on an entry to the dialog's
 * selection, then on Play or a starting double click into the profile, and from there to the host
 * as a setup call and a final "done". Duels add a second column, opponent and skill boxes, names,
 * and a timed reveal of random choices. The host's mode and the profile are set before the dialog
 * is constructed, and the paint tests compare pixels on a small canvas.
 */
#include "glintmoor/screens/CharacterDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SkinFixture.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/CharacterDialogHost.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/EditDialog.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/SimpleButton.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/Dialog.h"

namespace Tovi {
namespace {

// The board's game as the dialog sees it, noting the hand-overs.
class CharacterHostFake : public CharacterDialogHost {
public:
    PlayerInfo* CurrentPlayer() override { return profile; }
    CharacterMgr* Characters() override { return &characters; }
    bool IsDuel() override { return duel; }
    // The two outputs are written only when there is a challenge; otherwise the caller's values
    // stay as they were.
    bool ChallengeOpponent(int& skill, int& character) override {
        if (!challenge) return false;
        skill = opponentSkill;
        character = opponentCharacter;
        return true;
    }
    bool AwaitingCharacters() override { return awaiting; }
    // Stands in for the rules' answer to a random choice: 4 for the first player and 7 for the
    // second, so the reveal test can tell the two apart.
    int PickedCharacter(int player) override { return picked[player]; }
    void SetupPlayers(bool changed) override { log.push_back(changed ? "setup changed" : "setup"); }
    void CharacterChoiceDone() override { log.push_back("done"); }
    void PlayVoice(int id) override { log.push_back("voice " + std::to_string(id)); }
    // Takes ownership of the dialog, which lives until it is closed by its id, replaced by another
    // one, or the fake itself goes.
    void ShowNameDialog(Dialog* dialog) override {
        log.push_back("name dialog");
        nameDialog.reset(dialog);
    }
    // Logs every id but destroys a dialog only for the name dialog's id. Any pointer to that
    // dialog is dead afterwards.
    Dialog* CloseDialog(int id) override {
        log.push_back("close " + std::to_string(id));
        if (id == CharacterDialog::kNameDialogId) nameDialog.reset();
        return nullptr;
    }
    std::shared_ptr<MemoryImage> DimmedCopy(Image* picture, bool desaturate) override {
        return std::shared_ptr<MemoryImage>(MakeDimmedCopy(picture, desaturate));
    }

    PlayerInfo* profile = nullptr;
    CharacterMgr characters;
    bool duel = false, challenge = false, awaiting = true;
    int opponentSkill = 0, opponentCharacter = 0;
    int picked[2] = {4, 7};
    std::vector<std::string> log;
    std::unique_ptr<Dialog> nameDialog;
};

// Supplies a profile called "Ash" that has reached stage 2, in single play unless a test changes
// the host. That stage unlocks entries 0 to 2, and Random, entry 10, is open as well.
class CharacterDialogTest : public ::testing::Test {
protected:
    CharacterDialogTest() {
        profile.mName = "Ash";
        profile.mFurthestStage = 2;
        host.profile = &profile;
    }
    // The entries of a player's column that can be chosen.
    std::vector<int> Enabled(CharacterDialog& dialog, int player) {
        std::vector<int> enabled;
        for (int i = 0; i < CharacterDialog::kEntries; ++i)
            if (!dialog.mColumns[player][i].button->mDisabled) enabled.push_back(i);
        return enabled;
    }

    // Declared first and therefore destroyed last: the host may still own a name dialog made with
    // the bench's skin.
    ZuboTest::SkinBench bench;
    PlayerInfo profile;
    CharacterHostFake host;
};

// The entry chosen at the start is the profile's. Each click passes the button's id and the number
// of clicks.
TEST_F(CharacterDialogTest, SinglePlayOffersTheUnlockedCharactersAndStartsOnADoubleClick) {
    profile.mCharacter = 1;
    CharacterDialog dialog(host);
    EXPECT_EQ(dialog.mHeader, "Choose Character");
    EXPECT_EQ(Enabled(dialog, 0), (std::vector<int>{0, 1, 2, 10}));
    EXPECT_FALSE(dialog.mColumns[1][0].button->mVisible) << "the second column belongs to duels";
    EXPECT_FALSE(dialog.mBoxes[CharacterDialog::kComputerBox]->mVisible);
    EXPECT_EQ(dialog.Selected(0), 1);
    EXPECT_EQ(dialog.HeightForWidth(0), 480);

    // The voice follows the entry: 73 for entry 0, so 75 for entry 2.
    dialog.OnButtonPressClicks(2, 1);
    EXPECT_EQ(dialog.Selected(0), 2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"voice 75"}));
    dialog.OnButtonPressClicks(10, 1);
    EXPECT_EQ(host.log.back(), "voice 47") << "Random has its own sound";
    // The second click of a double click selects the entry, stores it in the profile and ends the
    // choice, all in one call.
    dialog.OnButtonPressClicks(0, 2);
    EXPECT_EQ(profile.mCharacter, 0);
    // A double click speaks before it starts.
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"voice 75", "voice 47", "voice 73", "setup changed", "done"}));
}

TEST_F(CharacterDialogTest, ChosenCharactersShowBrightAndTheOthersDimmed) {
    // Ten cells of one colour each, 61 x 62.
    auto strip = std::make_unique<MemoryImage>();
    // Cell i has green 20 + 20 * i, so a sampled pixel tells which cell was drawn and how bright:
    // entry 0 has 20 and entry 1 has 40.
    strip->SetSize(610, 62);
    uint32_t* p = strip->GetPixels();
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 610; ++x) p[y * 610 + x] = 0xFF000000u | uint32_t(20 + 20 * (x / 61)) << 8;
    // Tells the image it is ten cells wide, 61 pixels each, so that one character can be drawn
    // from it.
    strip->mColumns = 10;
    bench.skin.images["IMAGE_CHR_CHARACTERS"] = std::move(strip);
    bench.skin.images.erase("IMAGE_DLG_BLUEFRAME");  // a filled stand-in would cover the pictures
    profile.mCharacter = 1;
    CharacterDialog dialog(host);
    dialog.SetBounds(0, 0, 400, 480);
    MemoryImage canvas;
    canvas.SetSize(400, 480);
    canvas.ClearPixels();
    Graphics g(&canvas);
    dialog.Paint(&g);
    auto green = [&](int entry) {
        const Rect r = dialog.mColumns[0][entry].button->GetBounds();
        // Samples 30 pixels in from the button's corner, well inside a 61 x 62 cell. The dialog
        // sits at 0, 0, so button positions serve directly as canvas positions. The shift brings
        // green, bits 8 to 15, down to the lowest byte.
        return int(canvas.GetPixels()[(r.mY + 30) * 400 + r.mX + 30] >> 8 & 0xFF);
    };
    EXPECT_EQ(green(1), 40) << "the chosen character in its own colours";
    // Integer arithmetic: 20 * 155 / 255 = 12, against 20 for the undimmed cell.
    EXPECT_EQ(green(0), 20 * 155 / 255) << "the others darkened";
    bench.skin.images.erase("IMAGE_CHR_CHARACTERS");  // made in the bench's image registry: goes first
}

// The Play button sits on the plate's idle button: one cell of its strip, nothing drawn while idle
// (the plate shows through), the strip's top cell under the mouse.
TEST_F(CharacterDialogTest, ThePlayButtonIsOneCellOfItsStripOverThePlate) {
    CharacterDialog dialog(host);
    dialog.SetBounds(100, 50, 440, 480);
    DialogButton* play = dialog.mYesButton;
    // These bounds count from the dialog's parent: 317 is 217 from the dialog's left edge at 100,
    // and 469 is 419 below its top at 50. Measured from the dialog itself the button would end at
    // 509, past the height of 480.
    EXPECT_EQ(play->GetBounds(), Rect(317, 469, 120, 40));
    EXPECT_EQ(play->mLabel, "Play");
    // The label would be drawn across the middle, where the pixel is sampled.
    play->mLabel.clear();
    MemoryImage canvas;
    canvas.SetSize(120, 40);
    // Clears the canvas before each painting, so a result of 0 means that the button drew nothing
    // at that spot and not that an earlier painting was left there.
    auto centre = [&] {
        canvas.ClearPixels();
        Graphics g(&canvas);
        play->Paint(&g);
        return canvas.GetPixels()[20 * 120 + 60];
    };
    EXPECT_EQ(centre(), 0u) << "idle: only the plate";
    // Sets the hover state directly, as no widget manager is moving a mouse here.
    play->mIsOver = true;
    const uint32_t over = centre();
    EXPECT_GT(over >> 8 & 0xFF, 240u) << "under the mouse: the strip's top cell, green";
    // The mask keeps red and blue; both must be zero for a pure green.
    EXPECT_EQ(over & 0xFF00FF, 0u);
}

// The second player's characters are mirrored to face the first; the Random picture, which carries
// words, is not.
TEST_F(CharacterDialogTest, TheSecondPlayersRandomPictureIsNotMirrored) {
    // Left half red, right half blue: a mirrored copy would show blue on the left.
    auto random = std::make_unique<MemoryImage>();
    random->SetSize(130, 25);
    uint32_t* p = random->GetPixels();
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 130; ++x) p[y * 130 + x] = x < 65 ? 0xFFFF0000u : 0xFF0000FFu;
    bench.skin.images["IMAGE_DLG_RANDOM"] = std::move(random);
    bench.skin.images.erase("IMAGE_DLG_BLUEFRAME");
    // Set before the dialog is constructed, so that the second column belongs to it from the
    // start.
    host.duel = true;
    CharacterDialog dialog(host);
    dialog.SetBounds(0, 0, 600, 525);
    MemoryImage canvas;
    canvas.SetSize(600, 525);
    canvas.ClearPixels();
    Graphics g(&canvas);
    dialog.Paint(&g);
    for (int player = 0; player < 2; ++player) {
        SCOPED_TRACE(player);
        const Rect r = dialog.mColumns[player][CharacterDialog::kRandom].button->GetBounds();
        const uint32_t left = canvas.GetPixels()[(r.mY + 12) * 600 + r.mX + 10];
        // Compares red with blue instead of an exact colour, so the check also holds for a
        // darkened picture.
        EXPECT_GT(left >> 16 & 0xFF, left & 0xFF) << "the picture's left half on the left";
    }
    bench.skin.images.erase("IMAGE_DLG_RANDOM");
}

// The duel's Play plate and button, as the content build draws them, stay clear of both
// players' Random buttons: the plate's footprint is where painting with it differs from painting
// without it.
TEST_F(CharacterDialogTest, TheDuelsPlayPlateLeavesBothRandomButtonsClear) {
    // An unreadable file yields an image without pixels. A lambda that returns a value cannot use
    // ASSERT itself, so the callers check the width.
    auto built = [](const char* file) {
        auto read = ImageLib::LoadPNGImage(std::string(ZUBO_BUILT_CONTENT) + "/images/dialog/" + file);
        auto image = std::make_unique<MemoryImage>();
        if (read) image->SetPixels(read->GetBits(), read->GetWidth(), read->GetHeight(), true);
        return image;
    };
    // The button's strip is in place for both paintings, which leaves the plate as the only
    // difference between them.
    bench.skin.images["IMAGE_DLG_PLAYBUTTON2"] = built("playbutton2.png");
    ASSERT_GT(bench.skin.images["IMAGE_DLG_PLAYBUTTON2"]->GetWidth(), 0);
    auto plate = built("playwidget2.png");
    ASSERT_GT(plate->GetWidth(), 0);
    host.duel = true;
    CharacterDialog dialog(host);
    const int w = 520, h = dialog.HeightForWidth(w);
    dialog.SetBounds(0, 0, w, h);
    // Resizes and clears the canvas each time, so that both paintings start from the same blank
    // state and can be compared pixel by pixel.
    auto paint = [&](MemoryImage& canvas) {
        canvas.SetSize(w, h);
        canvas.ClearPixels();
        Graphics g(&canvas);
        dialog.Paint(&g);
    };
    MemoryImage without, with;
    paint(without);
    // Goes in after the first painting and before the second. The same dialog is painted twice, so
    // the layout cannot differ and the plate has to be looked up while painting.
    bench.skin.images["IMAGE_DLG_PLAYWIDGET2"] = std::move(plate);
    paint(with);
    // Counts differing pixels over both players' Random buttons; one covered pixel is enough to
    // fail.
    int changed = 0;
    for (int player = 0; player < 2; ++player) {
        SCOPED_TRACE(player);
        const Rect random = dialog.mColumns[player][CharacterDialog::kRandom].button->GetBounds();
        for (int y = random.mY; y < random.mY + random.mHeight; ++y)
            for (int x = random.mX; x < random.mX + random.mWidth; ++x)
                changed += with.GetPixels()[y * w + x] != without.GetPixels()[y * w + x];
        // The intersection of rectangles that do not meet has no width or no height, so either one
        // at zero or below means they are clear of each other.
        const Rect overlap = dialog.mYesButton->GetBounds().Intersection(random);
        EXPECT_TRUE(overlap.mWidth <= 0 || overlap.mHeight <= 0) << "the Play button";
    }
    EXPECT_EQ(changed, 0) << "pixels of the Random buttons under the plate";
    // Without this check the count of 0 above would also be reached if the plate were never drawn
    // at all.
    EXPECT_NE(std::memcmp(with.GetPixels(), without.GetPixels(), size_t(w) * size_t(h) * 4), 0)
        << "the plate is drawn";
    bench.skin.images.erase("IMAGE_DLG_PLAYWIDGET2");
    bench.skin.images.erase("IMAGE_DLG_PLAYBUTTON2");
}

// With no profile to judge by, all ten characters and Random are open. Play then skips the setup
// call and logs just "done".
TEST_F(CharacterDialogTest, WithoutAProfileNothingIsStoredButPlayStillCloses) {
    host.profile = nullptr;
    CharacterDialog dialog(host);
    EXPECT_EQ(Enabled(dialog, 0).size(), 11u) << "every character without a profile";
    dialog.OnButtonRelease(Dialog::kYesButton);
    EXPECT_EQ(host.log, (std::vector<std::string>{"done"}));
}

// Walks one dialog from a duel against a friend to one against the computer, then applies it
// several times with different names.
TEST_F(CharacterDialogTest, DuelStoresBothChoicesTheOpponentAndTheNames) {
    host.duel = true;
    profile.mDuelVsComputer = false;
    profile.mDuelPlayer2Name = "Bo";
    CharacterDialog dialog(host);
    EXPECT_EQ(dialog.mHeader, "Two Player Selection");
    EXPECT_EQ(Enabled(dialog, 1), (std::vector<int>{0, 1, 2, 10}));
    EXPECT_EQ(dialog.mNames[0], "Ash") << "an empty first name is the profile's";
    EXPECT_FALSE(dialog.mBoxes[CharacterDialog::kNormalBox]->mVisible) << "no skills against a friend";
    // The second argument makes the box report the change, and the dialog's answer to that report
    // unticks the rival box and shows the skills.
    dialog.mBoxes[CharacterDialog::kComputerBox]->SetTicked(true, true);
    EXPECT_FALSE(dialog.mBoxes[CharacterDialog::kFriendBox]->IsTicked());
    EXPECT_TRUE(dialog.mBoxes[CharacterDialog::kMasterBox]->mVisible);
    dialog.mBoxes[CharacterDialog::kMasterBox]->SetTicked(true, true);
    EXPECT_FALSE(dialog.mBoxes[CharacterDialog::kNormalBox]->IsTicked());

    // A double click in a duel only selects.
    dialog.OnButtonPressClicks(CharacterDialog::kEntries + 2, 2);
    // The ids of the second column start at kEntries, so kEntries + 2 is the second player's entry
    // 2.
    EXPECT_EQ(dialog.Selected(1), 2);
    // The last entry is still the voice: neither a setup nor a "done" followed the double click.
    EXPECT_TRUE(host.log.back().rfind("voice", 0) == 0);

    // The first apply stores the new opponent, skill and characters. Then: the first name equal to
    // the profile's (letter case aside) is stored empty; only a new second
    // name marks the profile changed.
    const struct {
        const char* name1;
        const char* name2;
        const char* stored1;
        bool changed;
    } cases[] = {{"Ash", "Bo", "", true},
                 {"ASH", "Bo", "", false},
                 {"Cy", "Bo", "Cy", false},
                 {"Ash", "Di", "", true}};
    // The order of the rows matters, because each apply is compared with what the one before it
    // stored. The second row counts as unchanged only because the first has already stored "Bo"
    // and the new opponent.
    for (const auto& c : cases) {
        dialog.mNames[0] = c.name1;
        dialog.mNames[1] = c.name2;
        // Cleared on each pass, so that the flag tells about this apply alone.
        profile.mChanged = false;
        dialog.ApplySelection();
        EXPECT_EQ(profile.mDuelPlayer1Name, c.stored1) << c.name1;
        EXPECT_EQ(profile.mDuelPlayer2Name, c.name2);
        EXPECT_EQ(profile.mChanged, c.changed) << c.name1 << " " << c.name2;
    }
    EXPECT_TRUE(profile.mDuelVsComputer);
    // The Master box stands for skill 2; the Hard box stands for 1, as the challenge test shows.
    EXPECT_EQ(profile.mComputerSkill, 2);
    EXPECT_EQ(profile.mDuelOpponentCharacter, 2);
}

// Play first stores the choices and has the setup made, then shows the rules' picks for a while,
// and only afterwards tells the host that the choice is done.
TEST_F(CharacterDialogTest, ARandomChoiceInADuelIsRevealedBeforeTheDialogCloses) {
    host.duel = true;
    CharacterDialog dialog(host);
    dialog.OnButtonPressClicks(CharacterDialog::kEntries + CharacterDialog::kRandom, 1);
    // Drops the voice of the click, so that the log holds nothing but what Play and the reveal
    // cause.
    host.log.clear();
    dialog.OnButtonRelease(Dialog::kYesButton);
    EXPECT_EQ(profile.mDuelOpponentCharacter, 10) << "the profile keeps the random choice";
    EXPECT_EQ(host.log, (std::vector<std::string>{"setup changed"}));
    EXPECT_EQ(dialog.Selected(1), 7) << "the rules' pick";
    EXPECT_EQ(dialog.Selected(0), 4);

    std::vector<std::pair<int, int>> shown;  // tick, player 2's selection when it changed
    int last = dialog.Selected(1);
    // The counter is -1 when no reveal is running, which ends the loop. The limit of 130 lies past
    // the expected end at 120 and keeps a reveal that never finishes from hanging the test.
    for (int tick = 2; tick <= 130 && dialog.mRevealCounter != -1; ++tick) {
        // Clicks and Play are ignored meanwhile.
        dialog.OnButtonPressClicks(0, 1);
        dialog.OnButtonRelease(Dialog::kYesButton);
        dialog.Tick();
        // Records changes only: the selection is blanked to -1 at 20, returns as 7 at 40 and then
        // stays until the end.
        if (dialog.Selected(1) != last) {
            last = dialog.Selected(1);
            shown.emplace_back(dialog.mRevealCounter, last);
        }
        if (dialog.mRevealCounter > 0) {
            // Had a click or Play got through during the reveal, a voice or a second setup would
            // have been logged.
            EXPECT_EQ(host.log.size(), 1u) << tick;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{20, -1}, {40, 7}}));
    EXPECT_EQ(dialog.Selected(0), 4) << "a chosen character does not blink";
    EXPECT_EQ(dialog.mRevealCounter, -1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"setup changed", "done"})) << "closed at tick 120";
}

// A challenge sets the opponent's character and skill, so the second column offers a single entry,
// the boxes are locked and the names cannot be edited.
TEST_F(CharacterDialogTest, AChallengeDuelFixesTheOpponent) {
    host.duel = host.challenge = true;
    // Skill 1 must come out as a ticked Hard box.
    host.opponentSkill = 1;
    host.opponentCharacter = 1;
    profile.mCharacter = 2;
    CharacterDialog dialog(host);
    EXPECT_EQ(dialog.mHeader, "Choose Character");
    EXPECT_EQ(dialog.mNames[1], "Computer");
    EXPECT_TRUE(dialog.mBoxes[CharacterDialog::kComputerBox]->IsTicked());
    EXPECT_TRUE(dialog.mBoxes[CharacterDialog::kHardBox]->IsTicked());
    for (GlintCheckbox* box : dialog.mBoxes) EXPECT_TRUE(box->mDisabled);
    EXPECT_EQ(Enabled(dialog, 1), (std::vector<int>{1}));
    EXPECT_EQ(dialog.Selected(1), 1);
    EXPECT_FALSE(dialog.mEditButtons[0]->mVisible);
    // A double click starts, storing only the player's own character.
    dialog.OnButtonPressClicks(0, 2);
    EXPECT_EQ(profile.mCharacter, 0);
    EXPECT_EQ(profile.mDuelOpponentCharacter, 1) << "as it was";
    EXPECT_EQ(host.log.back(), "done");
}

TEST_F(CharacterDialogTest, RenamingAPlayerToNothingGivesTheDefaultName) {
    host.duel = true;
    CharacterDialog dialog(host);
    dialog.OnButtonRelease(CharacterDialog::kEditName2);
    // The dialog keeps a pointer to the name dialog while the host owns it, so it must be fetched
    // afresh each time a name is edited.
    ASSERT_NE(dialog.mNameDialog, nullptr);
    EXPECT_EQ(host.log.back(), "name dialog");
    // Blanks alone count as no name.
    dialog.mNameDialog->SetText("   ");
    // Called by hand with the name dialog's id, in place of a press on its Yes button.
    dialog.OnDialogButtonRelease(CharacterDialog::kNameDialogId, Dialog::kYesButton);
    // The default name is the opponent's: the computer's own (the profile plays the computer), or
    // a friend's, following the choice.
    ASSERT_TRUE(dialog.mBoxes[CharacterDialog::kComputerBox]->IsTicked());
    EXPECT_EQ(dialog.mNames[1], "Computer");
    EXPECT_EQ(host.log.back(), "close 33");
    // Ticked without reporting, so both boxes are already in their final state when the single
    // report below reaches the dialog.
    dialog.mBoxes[CharacterDialog::kFriendBox]->SetTicked(true, false);
    dialog.mBoxes[CharacterDialog::kComputerBox]->SetTicked(false, false);
    dialog.OnCheckChanged(CharacterDialog::kFriendBox, true);
    // The name was left blank, so it is still a default and follows the kind of opponent; a name
    // typed in, such as "Zed" below, is taken as it is.
    EXPECT_EQ(dialog.mNames[1], "Player 2");
    dialog.mBoxes[CharacterDialog::kComputerBox]->SetTicked(true, false);
    dialog.OnCheckChanged(CharacterDialog::kComputerBox, true);
    EXPECT_EQ(dialog.mNames[1], "Computer");
    dialog.OnButtonRelease(CharacterDialog::kEditName1);
    dialog.mNameDialog->SetText("Zed");
    dialog.OnDialogButtonRelease(CharacterDialog::kNameDialogId, Dialog::kYesButton);
    EXPECT_EQ(dialog.mNames[0], "Zed");
}

}  // namespace
}  // namespace Tovi
