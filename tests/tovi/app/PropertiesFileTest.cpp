/*
 * Checks how an application reads properties XML into its typed property maps, and what it does
 * when a file is missing, fails its signature check or does not parse. Each test writes its
 * documents under a temporary content root, loads them through an application subclass, then reads
 * back the stored values. The fixture's message box handler turns popups into strings, so a test
 * can assert both that a failure was shown and that nothing was. The last two tests go through
 * LoadProperties, which also sets members such as the product name, and then LoadSettings, which
 * may override them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tovi/app/ToviApp.h"
#include "tovi/platform/sdl/MessageBox.h"

using Tovi::ToviApp;
using Tovi::Platform::MessageBox;

namespace {

// An application whose popups are recorded and whose signature answer is set
// by the test.
class PropertiesApp : public ToviApp {
public:
    // The name is recorded before the answer is chosen, so an empty list proves that no check was
    // made. With signatureGood false the real base class check decides.
    bool CheckSignature(const Tovi::Buffer& bytes, const std::string& fileName) override {
        checked.push_back(fileName);
        return signatureGood ? true : ToviApp::CheckSignature(bytes, fileName);
    }
    bool signatureGood = true;
    std::vector<std::string> checked;
};

class PropertiesFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. Caption and text are joined as "caption|text" to let one comparison cover
        // both.
        MessageBox::SetHandler([this](const std::string& text, const std::string& caption, MessageBox::Icon,
                                      MessageBox::Buttons) {
            popups.push_back(caption + "|" + text);
            return MessageBox::kOk;
        });
    }
    void TearDown() override { MessageBox::SetHandler(nullptr); }

    ZuboTest::TempDir config;
    ZuboTest::ScopedRoots roots;
    std::vector<std::string> popups;
};

TEST_F(PropertiesFileTest, EveryKindLandsInTheStore) {
    roots.content.Write("properties/game.xml",
                        "<Properties>\n"
                        "  <String id=\"DIALOG_BUTTON_OK\">Fine</String>\n"
                        "  <String id=\"Empty\"></String>\n"
                        "  <StringArray id=\"Names\"><String>a</String><String>b</String></StringArray>\n"
                        "  <Boolean id=\"DefaultWindowed\">no</Boolean>\n"
                        "  <Integer id=\"Lives\">-3</Integer>\n"
                        "  <Double id=\"Speed\">2.5</Double>\n"
                        "</Properties>\n");
    PropertiesApp app;
    // The application already holds a value for this id before any file is read, so the fallback
    // "x" is not used. The load then has to replace it.
    EXPECT_EQ(app.GetStringProperty("DIALOG_BUTTON_OK", "x"), "OK");
    EXPECT_TRUE(app.LoadPropertiesFile("properties\\game.xml", true, false));
    EXPECT_TRUE(app.checked.empty());  // no check asked
    EXPECT_EQ(app.GetStringProperty("DIALOG_BUTTON_OK", "x"), "Fine");
    EXPECT_EQ(app.GetStringProperty("Empty", "default"), "");  // present and empty
    EXPECT_EQ(app.GetStringProperty("Absent", "default"), "default");
    EXPECT_EQ(app.mStringArrayProperties["Names"], (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_FALSE(app.GetBoolProperty("DefaultWindowed", true));
    EXPECT_TRUE(app.GetBoolProperty("Absent", true));
    EXPECT_EQ(app.mIntProperties["Lives"], -3);
    EXPECT_EQ(app.mDoubleProperties["Speed"], 2.5);
    EXPECT_TRUE(popups.empty());
}

TEST_F(PropertiesFileTest, LongTextComesBackWhole) {
    std::string longText(300, 'x');
    longText += "\xC3\xA9 end";  // U+00E9 keeps its byte
    longText += "\xE2\x82\xAC";  // U+20AC has none: '?'
    roots.content.Write("p.xml",
                        "<Properties><String id=\"UNEXPECTED_ERROR\">" + longText + "</String></Properties>");
    PropertiesApp app;
    ASSERT_TRUE(app.LoadPropertiesFile("p.xml", true, false));
    // The space after \xE9 ends the hex escape; an 'e' directly behind it would be read as another
    // digit. The 309 bytes of input come back as 306: two bytes become one for U+00E9, three
    // become one for U+20AC.
    EXPECT_EQ(app.GetStringProperty("UNEXPECTED_ERROR", ""), std::string(300, 'x') + "\xE9 end?");
}

TEST_F(PropertiesFileTest, FailuresAreShownAndTheRunGoesOn) {
    roots.content.Write("signed.xml", "<Properties><String id=\"Title\">Signed</String></Properties>");
    roots.content.Write("broken.xml",
                        "<Properties>\n"
                        "<Integer id=\"one\">1</Integer>\n"
                        "<Integer id=\"two\">2</Integer>\n"
                        "<Integer id=\"three\">many</Integer>\n"
                        "<Integer id=\"four\">4</Integer>\n"
                        "</Properties>\n");
    struct Case {
        const char* file;
        bool required, check;
        bool result;
        const char* popup;  // "" when none
    };
    const Case cases[] = {
        {"missing.xml", true, false, false, "FATAL ERROR|Unable to open properties file missing.xml"},
        {"missing.xml", false, true, true, ""},
        {"signed.xml", false, true, false, "FATAL ERROR|Signature check failed on signed.xml'"},
        {"broken.xml", true, false, false, "FATAL ERROR|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        popups.clear();
        // A new application for each row keeps properties stored by one row out of the next.
        PropertiesApp app;
        app.signatureGood = false;
        EXPECT_EQ(app.LoadPropertiesFile(c.file, c.required, c.check), c.result);
        if (*c.popup == 0) {
            EXPECT_TRUE(popups.empty());
            continue;
        }
        ASSERT_EQ(popups.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The broken.xml row therefore fixes just the caption.
        EXPECT_EQ(popups[0].rfind(c.popup, 0), 0u) << popups[0];
    }

    PropertiesApp app;
    app.signatureGood = false;
    app.LoadPropertiesFile("signed.xml", false, true);
    EXPECT_EQ(app.GetStringProperty("Title", "none"), "none");  // nothing applied

    app.LoadPropertiesFile("broken.xml", false, false);
    // count() is used because operator[] would insert the missing id.
    EXPECT_EQ(app.mIntProperties.count("one"), 1u);  // items before the error stay
    EXPECT_EQ(app.mIntProperties.count("two"), 1u);
    EXPECT_EQ(app.mIntProperties.count("four"), 0u);
    // The popups list still holds earlier entries, so the newest is examined. "many" stands on the
    // fourth line, after the opening tag and two good integers.
    EXPECT_NE(popups.back().find("Line 4"), std::string::npos) << popups.back();
}

TEST_F(PropertiesFileTest, ScreenSaverModeSkipsTheCheckAndLogsInsteadOfShowing) {
    PropertiesApp app;
    app.mScreenSaverMode = true;
    // If the mode were ignored, the check would run and be recorded.
    app.signatureGood = false;
    roots.content.Write("properties/partner.xml",
                        "<Properties><String id=\"ProdName\">Saver</String><Bad></Properties>");
    app.LoadProperties();
    EXPECT_TRUE(app.checked.empty());      // no signature check in screen-saver mode
    EXPECT_EQ(app.mProductName, "Saver");  // items before the parse error stay
    EXPECT_TRUE(popups.empty());           // the error went to the log
}

TEST_F(PropertiesFileTest, PartnerFileSetsStartUpChoicesThatStoredSettingsOverride) {
    roots.content.Write("properties/partner.xml",
                        "<Properties>\n"
                        "  <String id=\"ProdName\">Puzzle Deluxe</String>\n"
                        "  <String id=\"Title\">Puzzle</String>\n"
                        "  <Boolean id=\"DefaultWindowed\">false</Boolean>\n"
                        "</Properties>\n");
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        PropertiesApp app;
        // Separate keys keep the stored ScreenMode out of the fresh case.
        app.mRegistryKey = stored ? "Test\\Stored" : "Test\\Fresh";
        if (stored) app.RegistryWriteInteger("ScreenMode", 0);  // windowed
        // The version must be set before LoadProperties, which builds the title from it: "Puzzle"
        // and "1.0" give "Puzzle 1.0".
        app.mProductVersion = "1.0";
        app.LoadProperties();
        EXPECT_EQ(app.mProductName, "Puzzle Deluxe");
        EXPECT_EQ(app.mTitle, "Puzzle 1.0");
        EXPECT_FALSE(app.mWindowed);
        app.LoadSettings();
        // Both passes enter LoadSettings in full screen. The stored 0 turns the window on, while
        // without a stored value the partner file's choice remains.
        EXPECT_EQ(app.mWindowed, stored);
    }
}

}  // namespace
