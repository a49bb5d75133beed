/*
 * Exercises the descriptor parser from single tokens up to whole files, through a subclass that
 * records what reaches it. Text is split into commands, each command is tokenised into a nested
 * list, and the list goes to HandleCommand, which may store a define. Later commands and the typed
 * readers resolve names against those defines, so a define must be handled before it is used.
 * Errors pass through ReportError, where the recorder adds the line of the running command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/DescParser.h"

using Tovi::DataElement;
using Tovi::DescParser;
using Tovi::ListDataElement;
using Tovi::SingleDataElement;

namespace {

// Records every command; "Define name value" keeps a define as a font
// descriptor would; "Fail" fails; errors are kept with their command line.
class RecordingParser : public DescParser {
public:
    // The line number has to be taken here, while the command is still current; it is back to 0
    // once a load has ended.
    bool ReportError(const std::string& message) override {
        errors.push_back(message + "@" + std::to_string(CommandLine()));
        return DescParser::ReportError(message);
    }
    // The command is recorded before it is judged, so a failing command also appears in the list.
    // The cast of the first element relies on HandleCommandText having refused a command that
    // starts with a list.
    bool HandleCommand(ListDataElement& command) override {
        commands.push_back(DataElementToString(command));
        std::string word = Tovi::ToUpperCase(static_cast<SingleDataElement*>(command.At(0))->Text());
        if (word == "FAIL") return ReportError("boom");
        if (word == "DEFINE" && command.Size() == 3) {
            const DataElement& value = *command.At(2);
            std::unique_ptr<DataElement> stored;
            if (value.IsList()) {
                auto list = std::make_unique<ListDataElement>();
                // List values are resolved when the define is made, so the stored list holds
                // values and not names. If a name in it is unknown, the function returns before
                // anything is stored.
                if (!GetValues(static_cast<const ListDataElement&>(value), *list)) return false;
                stored = std::move(list);
            } else {
                // A single word that names a define is replaced by a copy of that define's value.
                // An unknown word is no error here, unlike inside a list, and is stored as
                // written.
                const DataElement* named = LookUpDefine(static_cast<const SingleDataElement&>(value).Text());
                stored = (named ? *named : value).Duplicate();
            }
            // Keys are kept in upper case, which lets names be written in any case. Defining a
            // name again replaces its former value.
            mDefines[Tovi::ToUpperCase(static_cast<SingleDataElement*>(command.At(1))->Text())] =
                std::move(stored);
        }
        return true;
    }
    // Tokenises text into a list, or "!message".
    std::string Tokens(const std::string& text) {
        ListDataElement list;
        size_t pos = 0;
        if (!ParseToList(text, list, false, pos)) return "!" + ErrorText();
        return DataElementToString(list);
    }
    std::vector<std::string> commands;
    std::vector<std::string> errors;
};

// Tokens keep their surrounding and doubled quotes, since Unquote removes them later. Commas and
// white space both separate, and a run of them yields no empty element. A backslash makes the next
// character part of the word, and one at the very end is dropped. A bracket that opens directly
// after word characters is an error.
TEST(DescParser, TokeniserTable) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"Cmd x, (y z) 'w v'", "(Cmd, x, (y, z), 'w v')"},
        {"Cmd x\\,y", "(Cmd, x,y)"},
        {"Cmd \"a;b\" 'it''s' \"q\\\"r\"", "(Cmd, \"a;b\", 'it''s', \"q\"r\")"},
        {"Cmd ((a) ()) b", "(Cmd, ((a), ()), b)"},
        {"Cmd a\tb\nc,,d", "(Cmd, a, b, c, d)"},
        {"Cmd ab\\", "(Cmd, ab)"},
        {"", "()"},
        {"Cmd xy(", "!Unexpected List Start"},
        {"Cmd x)", "!Unexpected List End"},
        {"Cmd 'x", "!Unterminated Single Quotes"},
        {"Cmd \"x", "!Unterminated Double Quotes"},
        {"Cmd (x (y)", "!Unterminated List"},
        {"Cmd (\"x)", "!Unterminated Double Quotes"},
    };
    for (const Case& c : cases) {
        // A new parser for each case keeps one case's error text out of the next.
        RecordingParser p;
        EXPECT_EQ(p.Tokens(c.text), c.result) << c.text;
    }
    // Deep nesting is refused instead of exhausting the stack.
    RecordingParser p;
    EXPECT_EQ(p.Tokens("Cmd " + std::string(100000, '(')), "!List Nested Too Deeply");
    // Nesting to exactly the limit is still accepted. The result has one bracket for each in the
    // input, plus the two of the outer list.
    EXPECT_EQ(
        p.Tokens(std::string(DescParser::kMaxListDepth, '(') + std::string(DescParser::kMaxListDepth, ')'))
            .size(),
        size_t(2 * DescParser::kMaxListDepth + 2));
}

TEST(DescParser, HandleCommandText) {
    RecordingParser p;
    // Blank text succeeds without reaching HandleCommand, and the refused text does not reach it
    // either, so the last check finds a single command.
    EXPECT_TRUE(p.HandleCommandText("  \n "));
    EXPECT_FALSE(p.HandleCommandText("(a) b"));
    EXPECT_EQ(p.ErrorText(), "Missing Command");
    EXPECT_TRUE(p.HandleCommandText("Cmd a"));
    EXPECT_EQ(p.commands, std::vector<std::string>{"(Cmd, a)"});
}

TEST(DescParser, UnquoteAndLiterals) {
    // Quotes are processed only if the text begins with one, and only that kind of quote is
    // treated; the other kind is ordinary text. A doubled quote stands for one.
    EXPECT_EQ(DescParser::Unquote("'ab'cd"), "abcd");
    EXPECT_EQ(DescParser::Unquote("'it''s'"), "it's");
    EXPECT_EQ(DescParser::Unquote("\"say \"\"hi\"\"\""), "say \"hi\"");
    EXPECT_EQ(DescParser::Unquote("\"a'b\""), "a'b");
    EXPECT_EQ(DescParser::Unquote("'''"), "'");
    EXPECT_EQ(DescParser::Unquote("plain'x'"), "plain'x'");
    EXPECT_EQ(DescParser::Unquote(""), "");
    // The first character decides: a digit, a sign or a quote makes a literal, whatever follows.
    // That is why 9x counts as one and .5 does not.
    for (const char* literal : {"0", "9x", "-1", "+2", "'a'", "\"b\""})
        EXPECT_TRUE(DescParser::IsLiteral(literal));
    for (const char* name : {"", "a1", ".5", "_x"}) EXPECT_FALSE(DescParser::IsLiteral(name));
}

TEST(DescParser, ValuesAndReaders) {
    RecordingParser p;
    ASSERT_TRUE(p.HandleCommandText("Define Widths (1 0x10 -3)"));
    ASSERT_TRUE(p.HandleCommandText("Define Name 'Big Font'"));
    ASSERT_TRUE(p.HandleCommandText("Define Nested (7 (2 3))"));
    ASSERT_TRUE(p.HandleCommandText("Define Alias name"));  // a copy of the define Name
    // Widths is expanded at once, so Reals holds two numbers followed by a list. The integer and
    // double readers below both fail on it.
    ASSERT_TRUE(p.HandleCommandText("Define Reals (1.5 -2 Widths)"));

    // GetValues: names resolve (case ignored), quotes go, numbers stay.
    ListDataElement src, dst;
    size_t pos = 0;
    ASSERT_TRUE(p.ParseToList("widths 'x''y' 7 (NAME) ''", src, false, pos));
    ASSERT_TRUE(p.GetValues(src, dst));
    EXPECT_EQ(DescParser::DataElementToString(dst), "((1, 0x10, -3), x'y, 7, ('Big Font'), ')");
    // The position was moved on by the previous parse and must return to the start before new text
    // is read.
    pos = 0;
    src.Clear();
    ASSERT_TRUE(p.ParseToList("1 undefined", src, false, pos));
    EXPECT_FALSE(p.GetValues(src, dst));
    EXPECT_EQ(p.ErrorText(), "Unable to Dereference \"undefined\"");

    std::string text;
    EXPECT_TRUE(p.DataToString(SingleDataElement("alias"), text));
    EXPECT_EQ(text, "Big Font");
    // A word without a define is returned as it is, whereas GetValues above treats it as an error.
    EXPECT_TRUE(p.DataToString(SingleDataElement("word"), text));
    EXPECT_EQ(text, "word");
    EXPECT_TRUE(p.DataToString(SingleDataElement("'a''b'"), text));
    EXPECT_EQ(text, "a'b");
    EXPECT_FALSE(p.DataToString(SingleDataElement("Widths"), text));
    EXPECT_FALSE(p.DataToString(ListDataElement(), text));

    std::vector<int> ints;
    EXPECT_TRUE(p.DataToIntVector(SingleDataElement("WIDTHS"), ints));
    // 0x10 is read as hexadecimal, giving 16.
    EXPECT_EQ(ints, (std::vector<int>{1, 16, -3}));
    pos = 0;
    src.Clear();
    ASSERT_TRUE(p.ParseToList("4 '5' x", src, false, pos));
    // The define comes after the parse and still counts, because x is looked up only when the list
    // is converted.
    ASSERT_TRUE(p.HandleCommandText("Define x 6"));
    EXPECT_TRUE(p.DataToIntVector(src, ints));
    EXPECT_EQ(ints, (std::vector<int>{4, 5, 6}));
    EXPECT_FALSE(p.DataToIntVector(SingleDataElement("Reals"), ints));  // 1.5 is no integer
    // A failed integer read leaves nothing behind, not even the values from the earlier successful
    // read.
    EXPECT_TRUE(ints.empty());
    EXPECT_FALSE(p.DataToIntVector(SingleDataElement("Missing"), ints));
    EXPECT_EQ(p.ErrorText(), "Unable to Dereference \"Missing\"");
    EXPECT_FALSE(p.DataToIntVector(SingleDataElement("Name"), ints));  // not a list

    std::vector<std::string> texts;
    EXPECT_FALSE(p.DataToStringVector(SingleDataElement("Nested"), texts));  // holds a list
    EXPECT_TRUE(texts.empty());
    std::vector<double> reals;
    EXPECT_FALSE(p.DataToDoubleVector(SingleDataElement("Reals"), reals));  // a list inside
    src.Clear();
    pos = 0;
    ASSERT_TRUE(p.ParseToList("1.5 -2 3 x7", src, false, pos));
    // Even with x7 defined, the double reader fails on it, while the integer reader resolved x
    // above. The values read before that point stay in the result.
    ASSERT_TRUE(p.HandleCommandText("Define x7 2e3"));
    EXPECT_FALSE(p.DataToDoubleVector(src, reals));
    EXPECT_EQ(reals, (std::vector<double>{1.5, -2, 3}));  // partly filled

    ListDataElement list;
    EXPECT_TRUE(p.DataToList(SingleDataElement("nested"), list));
    EXPECT_EQ(DescParser::DataElementToString(list), "(7, (2, 3))");
    // Both a define that is no list and a name without a define are refused.
    EXPECT_FALSE(p.DataToList(SingleDataElement("Name"), list));
    EXPECT_FALSE(p.DataToList(SingleDataElement("nothing"), list));
}

TEST(DescParser, ResolvedListsStayBounded) {
    // Each define doubles the one before, or nests it one level deeper: both
    // are refused long before memory or the stack runs out.
    struct Case {
        const char* first;
        const char* next;
        const char* error;
    } cases[] = {
        {"Define L0 (1 2)", "Define L%d (L%d L%d)", "List Too Large"},
        {"Define L0 (1)", "Define L%d ((L%d))", "List Nested Too Deeply"},
    };
    for (const Case& c : cases) {
        RecordingParser p;
        ASSERT_TRUE(p.HandleCommandText(c.first));
        bool failed = false;
        // The bound of 100 only ends the loop if nothing is refused. Without a limit the doubling
        // case would hold 2^100 numbers by round 99.
        for (int i = 1; i < 100 && !failed; ++i)
            failed = !p.HandleCommandText(Tovi::FormatString(c.next, i, i - 1, i - 1));
        EXPECT_TRUE(failed);
        EXPECT_EQ(p.ErrorText(), c.error);
    }
}

TEST(DescParser, ListCopiesAreDeep) {
    ListDataElement a;
    a.Append(std::make_unique<SingleDataElement>("x"));
    // Append returns the stored element, so inner points into a list owned by a and is valid only
    // until a is cleared.
    auto* inner = static_cast<ListDataElement*>(a.Append(std::make_unique<ListDataElement>()));
    inner->Append(std::make_unique<SingleDataElement>("y"));
    ListDataElement b(a);
    static_cast<SingleDataElement*>(inner->At(0))->Text() = "changed";
    EXPECT_EQ(DescParser::DataElementToString(b), "(x, (y))");
    b = *inner;  // assigning from a list that b does not own
    EXPECT_EQ(DescParser::DataElementToString(b), "(changed)");
    std::unique_ptr<DataElement> copy = a.Duplicate();
    // Clearing a destroys inner as well, so the duplicate can keep its text only by owning its own
    // elements.
    a.Clear();
    EXPECT_EQ(DescParser::DataElementToString(*copy), "(x, (changed))");
}

TEST(DescParser, LoadDescriptor) {
    ZuboTest::ScopedRoots roots;
    roots.content.Write("fonts/test.txt",
                        "# a comment line\r\n"
                        "Define A 1; Define B (2\r\n"
                        "   3);;  # comment after the end of a command\n"
                        "\n"
                        "  Cmd \"x;y\" # z\n"
                        "  'a\n"
                        "      b\\'c'; Cmd w\\;v\n"
                        "Last command without end");
    RecordingParser p;
    // The file is found although the path uses a backslash and another letter case.
    EXPECT_TRUE(p.LoadDescriptor("fonts\\TEST.txt"));
    // A # starts a comment only where no command has begun; after Cmd it is an ordinary word. The
    // empty command between two semicolons is skipped. Inside quotes a semicolon does not end the
    // command, and a line break is kept while the indentation after it is dropped. The last
    // command runs without a closing semicolon.
    EXPECT_EQ(p.commands, (std::vector<std::string>{"(Define, A, 1)", "(Define, B, (2, 3))",
                                                    "(Cmd, \"x;y\", #, z, 'a\nb'c')",
                                                    // A backslash escapes ';' only inside quotes.
                                                    "(Cmd, w)", "(v, Last, command, without, end)"}));
    EXPECT_EQ(p.CommandLine(), 0);
    EXPECT_EQ(p.CommandText(), "");
    EXPECT_TRUE(p.errors.empty());
}

TEST(DescParser, LoadStopsAtTheFirstFailedCommand) {
    ZuboTest::ScopedRoots roots;
    roots.content.Write("fonts/bad.txt",
                        "Cmd 1;\n"
                        "# two\n"
                        "\n"
                        "Cmd 2\n"
                        "  ;Fail with\n"
                        "  arguments\n"
                        "  on lines;\n"
                        "Cmd never;\n");
    RecordingParser p;
    EXPECT_FALSE(p.LoadDescriptor("fonts/bad.txt"));
    EXPECT_EQ(p.errors, std::vector<std::string>{"boom@5"});
    // Two good commands and the failing one were handled; the one after it was never reached.
    EXPECT_EQ(p.commands.size(), 3u);
    EXPECT_EQ(p.commands.back(), "(Fail, with, arguments, on, lines)");

    roots.content.Write("fonts/syntax.txt", "Cmd 1;\n\n\nCmd (x;\n");
    RecordingParser q;
    EXPECT_FALSE(q.LoadDescriptor("fonts/syntax.txt"));
    EXPECT_EQ(q.errors, std::vector<std::string>{"Unterminated List@4"});

    RecordingParser missing;
    EXPECT_FALSE(missing.LoadDescriptor("fonts/none.txt"));
    EXPECT_TRUE(missing.commands.empty());
}

}  // namespace
