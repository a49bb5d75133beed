#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tovi/core/DataFileParser.h"
#include "tovi/core/ParserException.h"

using namespace Tovi;

namespace {

// Writes the files, opens the first one and walks it: one entry per element
// ("G type|label", "K name=value", "E"), then "ERR text" when the walk failed.
std::vector<std::string> Walk(const std::vector<std::pair<std::string, std::string>>& files) {
    ZuboTest::TempDir dir;
    for (const auto& [name, text] : files) dir.Write(name, text);
    std::vector<std::string> out;
    DataFileParser parser(true);
    try {
        if (!parser.OpenFile((dir / files[0].first).string(), true)) out.push_back("no file");
        while (parser.NextElement()) {
            switch (parser.ElementKind()) {
                case DataFileParser::kGroupStart:
                    out.push_back("G " + parser.CurrentGroup()->type + "|" + parser.CurrentGroup()->label);
                    break;
                case DataFileParser::kKey:
                    out.push_back("K " + parser.KeyName() + "=" + parser.ValueText());
                    break;
                case DataFileParser::kGroupEnd:
                    out.push_back("E");
                    break;
                default:
                    out.push_back("?");
            }
        }
    } catch (const ParserException&) {
        out.push_back("ERR " + parser.ErrorText());
    }
    return out;
}

using Files = std::vector<std::pair<std::string, std::string>>;
using Elements = std::vector<std::string>;

}  // namespace

TEST(DataFileParser, ElementTable) {
    struct Case {
        const char* name;
        Files files;
        Elements expected;
    };
    const Case cases[] = {
        {"keys split by ';'", {{"a.cfg", "A: 1; B: two words\n"}}, {"K A=1", "K B=two words"}},
        {"line comment after a value", {{"a.cfg", "A: 1 // note\nB: 2\n"}}, {"K A=1", "K B=2"}},
        {"backslash continues", {{"a.cfg", "A: 1, \\\n   2\r\nB: 3"}}, {"K A=1,    2", "K B=3"}},
        {"block comment on one line stays in the value", {{"a.cfg", "A: x /* c */ y\n"}}, {"K A=x  y"}},
        {"block comment over lines ends the value",
         {{"a.cfg", "A: x /* c\n c */ B: 2\n"}},
         {"K A=x", "K B=2"}},
        {"brace on the next line",
         {{"a.cfg", "Stage\n{\n  Name: one\n}\n"}},
         {"G Stage|", "K Name=one", "E"}},
        {"brace right after the type", {{"a.cfg", "Stage{ }"}}, {"G Stage|", "E"}},
        {"quoted label unquoted",
         {{"a.cfg", "Stage \"a \\\"b\\\"\"+ \"c\" {\n}\n"}},
         {"G Stage|a \"b\"c", "E"}},
        {"raw label keeps blanks before the brace",
         {{"a.cfg", "Stage  raw label  {\n}"}},
         {"G Stage|raw label  ", "E"}},
        {"nested groups", {{"a.cfg", "A {\n B x {\n K: v\n }\n}\n"}}, {"G A|", "G B|x ", "K K=v", "E", "E"}},
        {"key before a closing brace", {{"a.cfg", "A { K: v }"}}, {"G A|", "K K=v ", "E"}},
        {"quoted value keeps ; and //", {{"a.cfg", "A: \"x;y//z\" ; B: 1"}}, {"K A=\"x;y//z\"", "K B=1"}},
        {"list ends at its closing line",
         {{"a.cfg", "L: [ 1, 2 // c\n 3 ]  \nNext: 4\n"}},
         {"K L=1, 2 \n 3", "K Next=4"}},
        {"']' inside a list line is ordinary", {{"a.cfg", "L: [a] b\n]\nN: 1"}}, {"K L=a] b", "K N=1"}},
        {"two words and a colon", {{"a.cfg", "two words: x\n"}}, {"ERR Expecting { (a.cfg:2)"}},
        {"stray brace", {{"a.cfg", "A: 1\n}\n"}}, {"K A=1", "ERR Unexpected } (a.cfg:2)"}},
        {"line feed in a quote",
         {{"a.cfg", "A: \"x\ny\"\n"}},
         {"ERR Carriage return found in quote (a.cfg:2)"}},
        {"unclosed group",
         {{"a.cfg", "Stage {\n  A: 1\n"}},
         {"G Stage|", "K A=1", "ERR Unexpected end of file - Stage (a.cfg:3)"}},
        {"include continues after its line",
         {{"a.cfg", "A: 1\nIncludeFile: sub/b.cfg\nC: 3\n"}, {"sub/b.cfg", "B: 2\n"}},
         {"K A=1", "K B=2", "K C=3"}},
        {"nested includes are relative to their file",
         {{"a.cfg", "includefile: sub/b.cfg\n"}, {"sub/b.cfg", "IncludeFile: ../c.cfg\n"}, {"c.cfg", "C: 3"}},
         {"K C=3"}},
        {"error inside an include names both files",
         {{"a.cfg", "A: 1\n\nIncludeFile: b.cfg\nD: 4\n"}, {"b.cfg", "B: 2\n}\n"}},
         {"K A=1", "K B=2", "ERR Unexpected } (a.cfg:4)(b.cfg:2)"}},
        {"missing include",
         {{"a.cfg", "IncludeFile: none.cfg\n"}},
         {"ERR File not found: none.cfg\n (a.cfg:2)"}},
        {"include climbing out of the root",
         {{"a.cfg", "IncludeFile: x/../../../../../../../../../../a.cfg\n"}},
         {"ERR Invalid include path: x/../../../../../../../../../../a.cfg\n (a.cfg:2)"}},
        {"absolute include",
         {{"a.cfg", "IncludeFile: /etc/passwd\n"}},
         {"ERR Invalid include path: /etc/passwd\n (a.cfg:2)"}},
        {"empty file", {{"a.cfg", ""}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(c.files), c.expected) << c.name;
}

TEST(DataFileParser, SelfIncludeStopsAtTheDepthLimit) {
    Elements got = Walk({{"a.cfg", "K: v\nIncludeFile: a.cfg\n"}});
    ASSERT_EQ(got.size(), size_t(DataFileParser::kMaxLevels) + 1);
    std::string chain;
    for (int i = 0; i < DataFileParser::kMaxLevels; ++i) chain += "(a.cfg:3)";
    EXPECT_EQ(got.back(), "ERR Include files nested too deep: a.cfg\n " + chain);

    // Through another file, and without throwing: the walk ends all the same.
    ZuboTest::TempDir dir;
    dir.Write("a.cfg", "IncludeFile: b.cfg\n");
    dir.Write("b.cfg", "IncludeFile: a.cfg\n");
    DataFileParser parser(false);
    ASSERT_TRUE(parser.OpenFile((dir / "a.cfg").string(), true));
    EXPECT_FALSE(parser.NextElement());
    EXPECT_EQ(parser.ErrorText().rfind("Include files nested too deep: a.cfg\n (a.cfg:2)(b.cfg:2)", 0), 0u)
        << parser.ErrorText();
    EXPECT_FALSE(parser.NextElement());
}

TEST(DataFileParser, ManyIncludesInARowDoNotRecurse) {
    ZuboTest::TempDir dir;
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "IncludeFile: e.cfg\n";
    dir.Write("a.cfg", text + "Last: 1\n");
    dir.Write("e.cfg", "// nothing\n");
    DataFileParser parser(true);
    ASSERT_TRUE(parser.OpenFile((dir / "a.cfg").string(), true));
    ASSERT_TRUE(parser.NextElement());
    EXPECT_EQ(parser.KeyName(), "Last");
    EXPECT_FALSE(parser.NextElement());
}

TEST(DataFileParser, UnclosedGroupEndsWithoutThrowingToo) {
    ZuboTest::TempDir dir;
    dir.Write("a.cfg", "A {\nB {\n");
    DataFileParser parser(false);
    ASSERT_TRUE(parser.OpenFile((dir / "a.cfg").string(), true));
    int steps = 0;
    while (parser.NextElement() && steps < 10) ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(parser.ErrorText(), "Unexpected end of file - B (a.cfg:3)");
}

TEST(DataFileParser, OpenFileAndCheckers) {
    DataFileParser quiet(true);
    EXPECT_FALSE(quiet.OpenFile("/nonexistent/x.cfg", false));
    EXPECT_FALSE(quiet.HasError());
    EXPECT_THROW(quiet.OpenFile("/nonexistent/x.cfg", true), ParserException);
    EXPECT_EQ(quiet.ErrorText(), "Unable to open file: /nonexistent/x.cfg (x.cfg:1)");

    ZuboTest::TempDir dir;
    dir.Write("a.cfg", "Stage {\n  Size: 3\n  Odd: 1\n}\n");
    DataFileParser parser(true);
    ASSERT_TRUE(parser.OpenFile((dir / "a.cfg").string(), true));
    ASSERT_TRUE(parser.NextElement());
    EXPECT_TRUE(parser.IsGroup("STAGE", 1));
    EXPECT_TRUE(parser.IsGroup("stage", -1));
    EXPECT_FALSE(parser.IsGroup("Other", -1));
    ASSERT_TRUE(parser.NextElement());
    EXPECT_TRUE(parser.IsKey("size"));
    EXPECT_EQ(parser.KeyLine(), 2);
    EXPECT_EQ(parser.ValueReader().ReadInt(), 3);
    ASSERT_TRUE(parser.NextElement());
    EXPECT_THROW(parser.FailUnexpectedKey(), ParserException);
    EXPECT_EQ(parser.ErrorText(), "Unexpected Key - Odd (a.cfg:3)");
    // The first error wins and later failures neither replace it nor throw.
    EXPECT_FALSE(parser.IsGroup("Stage", 2));
    EXPECT_EQ(parser.ErrorText(), "Unexpected Key - Odd (a.cfg:3)");
    EXPECT_FALSE(parser.NextElement());

    ASSERT_TRUE(parser.OpenFile((dir / "a.cfg").string(), true));
    ASSERT_TRUE(parser.NextElement());
    EXPECT_THROW(parser.IsGroup("Stage", 2), ParserException);
    EXPECT_EQ(parser.ErrorText(), "Unexpected Group - Stage (a.cfg:1)");
}

TEST(DataFileParser, ValueErrorsTakeTheChainWithTheKeyLine) {
    ZuboTest::TempDir dir;
    dir.Write("a.cfg", "\nIncludeFile: b.cfg\n");
    dir.Write("b.cfg", "A: 1\nCount: lots\n");
    DataFileParser parser(true);
    ASSERT_TRUE(parser.OpenFile((dir / "a.cfg").string(), true));
    ASSERT_TRUE(parser.NextElement());
    ASSERT_TRUE(parser.NextElement());
    EXPECT_THROW(parser.ValueReader().ReadInt(), ParserException);
    EXPECT_EQ(parser.ErrorText(), "Expecting Integer (a.cfg:3)(b.cfg:2)");
}

TEST(DataFileParser, CrLfFilesReadAsLf) {
    EXPECT_EQ(Walk({{"a.cfg", "A: \"x\"\r\nB {\r\n}\r\n"}}), (Elements{"K A=\"x\"", "G B|", "E"}));
}

TEST(DataFileValueReader, IntegerTable) {
    struct Case {
        const char* text;
        int32_t value;
        const char* error;
        const char* rest;
    } cases[] = {
        {"0x1F", 31, "", ""},       {" -0x1f,", -31, "", ","},
        {"-12abc", -12, "", "abc"}, {"0x", 0, "Expecting Integer", ""},
        {"-", 0, "", ""},           {"abc", 0, "Expecting Integer", "abc"},
        {"4294967297", 1, "", ""},  {"-2147483648", INT32_MIN, "", ""},
    };
    for (const auto& c : cases) {
        DataFileValueReader reader(c.text);
        EXPECT_EQ(reader.ReadInt(), c.value) << c.text;
        EXPECT_EQ(reader.ErrorText(), c.error) << c.text;
        EXPECT_EQ(reader.Rest(), c.rest) << c.text;
    }
    DataFileValueReader throwing("x", true);
    EXPECT_THROW(throwing.ReadInt(), ParserException);
    DataFileValueReader orDefault("x", true);
    EXPECT_EQ(orDefault.ReadIntOr(7), 7);
    EXPECT_FALSE(orDefault.HasError());
}

TEST(DataFileValueReader, StringTable) {
    struct Case {
        const char* text;
        bool stopAtBlank;
        bool trim;
        const char* value;
        const char* error;
        const char* rest;
    } cases[] = {
        {"\"ab\"+ \"cd\"", false, true, "abcd", "", ""},
        {"\"a\\\"b\\\\c\\nd\\te\" , x", false, true, "a\"b\\c\nd\te", "", " , x"},
        {"  word  , next", false, true, "word", "", ", next"},
        {"  two words  , next", false, false, "two words  ", "", ", next"},
        {"one two", true, true, "one", "", " two"},
        {"\" kept \"  ", false, true, " kept ", "", "  "},
        {"\"open", false, true, "open", "", ""},
        {"\"a\\qb\"", false, true, "a", "Invalid escape char: \\q", "qb\""},
        {"\"a\nb\"", false, true, "a", "Missing end quote", "b\""},
        {"\"a\"+ b", false, true, "a", "Missing continued quote", "b"},
    };
    for (const auto& c : cases) {
        DataFileValueReader reader(c.text);
        std::string out;
        EXPECT_EQ(reader.ReadStringInto(out, c.stopAtBlank, c.trim), *c.error == '\0') << c.text;
        EXPECT_EQ(out, c.value) << c.text;
        EXPECT_EQ(reader.ErrorText(), c.error) << c.text;
        EXPECT_EQ(reader.Rest(), c.rest) << c.text;
    }
}

TEST(DataFileValueReader, TextBoolAndCharTable) {
    struct TextCase {
        const char* text;
        const char* value;
        const char* error;
    } texts[] = {
        {"  one   two\tthree  ", "one two three", ""},  {"End.   Next. \n Last", "End.  Next.  Last", ""},
        {"line  \\\n   two", "line\ntwo", ""},          {"back\\\\slash", "back\\slash", ""},
        {"bad \\x", "bad", "Invalid escape char: \\x"}, {" \"quoted  text\"", "quoted  text", ""},
    };
    for (const auto& c : texts) {
        DataFileValueReader reader(c.text);
        std::string out;
        reader.ReadText(out);
        EXPECT_EQ(out, c.value) << c.text;
        EXPECT_EQ(reader.ErrorText(), c.error) << c.text;
    }

    const std::map<std::string, int> bools = {{"Y", 1}, {" TRUE", 1}, {"false ", 0},
                                              {"n", 0}, {"yes", -1},  {"", -1}};
    for (const auto& [text, expected] : bools) {
        DataFileValueReader reader(text);
        bool value = reader.ReadBool();
        EXPECT_EQ(reader.HasError() ? -1 : int(value), expected) << text;
        if (expected < 0) {
            EXPECT_EQ(reader.ErrorText(), "Expecting Boolean");
        }
    }

    DataFileValueReader reader(" 1 , 2 ;", true);
    EXPECT_EQ(reader.ReadInt(), 1);
    EXPECT_TRUE(reader.MatchChar(','));
    EXPECT_EQ(reader.ReadInt(), 2);
    EXPECT_FALSE(reader.MatchChar(','));
    try {
        reader.ExpectChar(',');
        ADD_FAILURE();
    } catch (const ParserException& e) {
        EXPECT_EQ(e.Text(), "Expecting ,");
    }
}
