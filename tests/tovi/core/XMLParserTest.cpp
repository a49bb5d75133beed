#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "tovi/core/XMLParser.h"
#include "tovi/platform/TextCodec.h"

using Tovi::XMLParser;
using Tovi::XMLToken;

namespace {

// All tokens of a parse in a compact form: S:name[attr=value,...] for a start
// tag (attributes in order of appearance), E:name, T:text, P:target|value,
// and at the end !message@line when it stopped on an error.
std::string Describe(XMLParser& parser) {
    std::string out;
    XMLToken token;
    while (parser.ReadNext(token)) {
        if (!out.empty()) out += ' ';
        switch (token.kind) {
            case XMLToken::kStartTag: {
                out += "S:" + token.name;
                if (token.attributeOrder.empty()) break;
                out += '[';
                for (size_t i = 0; i < token.attributeOrder.size(); ++i) {
                    const std::string& n = token.attributeOrder[i];
                    out += (i ? "," : "") + n + "=" + token.attributes.at(n);
                }
                out += ']';
                break;
            }
            case XMLToken::kEndTag:
                out += "E:" + token.name;
                break;
            case XMLToken::kText:
                out += "T:" + token.name;
                break;
            case XMLToken::kInstruction:
                out += "P:" + token.name + "|" + token.value;
                break;
            default:
                out += "?";
                break;
        }
    }
    if (parser.HasError()) out += "!" + parser.ErrorText() + "@" + std::to_string(parser.CurrentLine());
    return out;
}

std::string Parse(const std::wstring& text) {
    XMLParser parser;
    parser.SetTextSource(text);
    return Describe(parser);
}

std::string ParseUtf8(const std::string& bytes) {
    XMLParser parser;
    parser.SetUtf8Source(bytes);
    return Describe(parser);
}

struct Case {
    const wchar_t* input;
    const char* tokens;
};

TEST(XMLParser, TokenTable) {
    const Case cases[] = {
        // Attribute forms, and an element left open at the end.
        {L"<a x=\"1\" y=2 z>", "S:a[x=1,y=2,z=]"},
        {L"<a x = \"1\"  y= 2>", "S:a[x=1,y=2]"},
        {L"<a x=\"1 2\" y=\"\">", "S:a[x=1 2,y=]"},
        {L"<a x=1 x=2>", "S:a[x=2,x=2]"},  // the map keeps the last value, the order lists both
        // The empty-element spellings give a start and an end tag.
        {L"<a x=\"1\"/>", "S:a[x=1] E:a"},
        {L"<a x=2/>", "S:a[x=2] E:a"},
        {L"<a/>", "S:a E:a"},
        {L"<a />", "S:a E:a"},
        {L"<a x=\"1\" />", "S:a[x=1] E:a"},
        {L"<a><b/></a>", "S:a S:b E:b E:a"},
        // Text collapses white space outside quotes and keeps quoted stretches.
        {L"<a>  one \t\n two  </a>", "S:a T:one two E:a"},
        {L"<a> say \"a  b\" now</a>", "S:a T:say \"a  b\" now E:a"},
        // Quotes in text never hide a tag; a lone quote is a character.
        {L"<a>11\" screen</a><b/>", "S:a T:11\" screen E:a S:b E:b"},
        {L"<a>\"<b>\"</a>", "S:a T:\" S:b T:\"!End 'a' Doesn't Match Start 'b'@1"},
        // A quoted value keeps '=', '<', '>' and a '/' at its end; a slash
        // outside quotes before '>' closes the element.
        {L"<a u=\"p?a=b\" v=\"<>\">", "S:a[u=p?a=b,v=<>]"},
        {L"<a w=\"x/\">", "S:a[w=x/]"},
        {L"<a p=\"x/\"><b/></a>", "S:a[p=x/] S:b E:b E:a"},
        {L"<a p=\"images/\"/>", "S:a[p=images/] E:a"},
        {L"<a p=x//>", "S:a[p=x/] E:a"},
        // Single quotes delimit a value as double quotes do; elsewhere an
        // apostrophe is a character.
        {L"<a w='x y' v='say \"hi\"' e=''>", "S:a[w=x y,v=say \"hi\",e=]"},
        {L"<a w = 'x/'/>", "S:a[w=x/] E:a"},
        {L"<a t=don't u=1>it's</a>", "S:a[t=don't,u=1] T:it's E:a"},
        // Comments need a blank after their opening.
        {L"<!-- a -- b --><a/>", "S:a E:a"},
        {L"<a><!-- x --></a>", "S:a E:a"},
        {L"<!--c--><a/>", "S:!--c-- S:a E:a"},
        // Processing instructions.
        {L"<?xml version=1.0?><a/>", "P:xml| version=1.0 S:a E:a"},
        {L"<?xml?>", "P:xml|"},
        // Entities in text and attributes.
        {L"<a>&lt;&amp;&foo;&cr;x</a>", "S:a T:<&&\nx E:a"},
        {L"<a>a&nbsp;b &amp c</a>", "S:a T:a b &amp c E:a"},
        {L"<a x=\"&quot;&apos;&gt;\">", "S:a[x=\"'>]"},
        {L"<a&amp;b/>", "S:a&b E:a&b"},
        // Characters up to U+00FF are kept as bytes; those above become '?'.
        {L"<a t=\"\u00e9\u20ac\">\u00e9\u20ac\U0001F600</a>", "S:a[t=\xe9?] T:\xe9?? E:a"},
        // White space only, and nothing at all.
        {L" \n\t ", ""},
        {L"", ""},
        // Errors, with the line they were found on.
        {L"<a>1 > 2</a>", "S:a!Unexpected '>'@1"},
        {L">", "!Unexpected '>'@1"},
        {L"<a></b>", "S:a!End 'b' Doesn't Match Start 'a'@1"},
        {L"<a><b></a>", "S:a S:b!End 'a' Doesn't Match Start 'b'@1"},
        {L"</a>", "!Unexpected End@1"},
        {L"<a/></a>", "S:a E:a!Unexpected End@1"},
        {L"<a <b>", "!Unexpected '<'@1"},
        {L"<a>\x01</a>", "S:a!Illegal Character@1"},
        {L"<a>x\x01y</a>", "S:a!Illegal Character@1"},
        {L"<a>text", "S:a!Unexpected End of File@1"},
        {L"<a x=\"1", "!Unexpected End of File@1"},
        {L"<!-- open", "!Unexpected End of File@1"},
        {L"<a>\n<b>\n</c>", "S:a S:b!End 'c' Doesn't Match Start 'b'@3"},
        // A document type declaration is passed over, with an internal subset whose
        // declarations, comments and instructions hold '<', '>', brackets and quotes; its lines
        // count. One that never ends is cut.
        {L"<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", "S:a E:a"},
        {L"<?xml?><!DOCTYPE a [<!ENTITY e \"x>]y\"><!-- ] it's > --><?pi ]>?>]>\n<a></b>",
         "P:xml| S:a!End 'b' Doesn't Match Start 'a'@2"},
        {L"<!DOCTYPE a [<!ENTITY e 'x'>", "!Unexpected End of File@1"},
        // A CDATA section is text taken as it is and joins the text around it; an empty one
        // gives no text.
        {L"<a>x &amp; <![CDATA[<b> & &amp;  ]]> y</a>", "S:a T:x & <b> & &amp;   y E:a"},
        {L"<a><![CDATA[]]></a><b><![CDATA[\n]]></b>", "S:a E:a S:b T:\n E:b"},
        {L"<a><![CDATA[x]]", "S:a!Unexpected End of File@1"},
        // A quoted value's line breaks and tabs are blanks; an entity's line break stays.
        {L"<a x=\"1\n2\t3\" y='4\n' z=\"5&cr;6\"/>", "S:a[x=1 2 3,y=4 ,z=5\n6] E:a"},
        // A quote that no second one closes in its text is a character: the blanks after it
        // collapse.
        {L"<a>a 11\"  wide\n\t screen  </a>", "S:a T:a 11\" wide screen E:a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.input), c.tokens) << "input: " << Tovi::Platform::TextCodec::WideToUtf8(c.input);
}

TEST(XMLParser, SectionsAndAttributeOrder) {
    XMLParser parser;
    parser.SetTextSource(L"<a><b k=1>t</b></a>");
    XMLToken t;
    const char* sections[] = {"", "a", "a/b", "a/b", "a"};
    for (const char* s : sections) {
        ASSERT_TRUE(parser.ReadNext(t));
        EXPECT_EQ(t.section, s) << t.name;
    }
    EXPECT_FALSE(parser.ReadNext(t));
    EXPECT_FALSE(parser.HasError());

    XMLToken token;
    EXPECT_TRUE(token.AddAttribute("x", "1"));
    EXPECT_FALSE(token.AddAttribute("x", "2"));
    EXPECT_TRUE(token.AddAttribute("/", ""));
    EXPECT_EQ(token.attributes.at("x"), "2");
    EXPECT_EQ(token.attributeOrder, (std::vector<std::string>{"x", "x"}));
}

TEST(XMLParser, EntityDecoding) {
    EXPECT_EQ(Tovi::DecodeEntities("&lt;&amp;&foo;&cr;"), "<&&\n");
    EXPECT_EQ(Tovi::DecodeEntities("a&nbsp;b&apos;&quot;&gt;"), "a b'\">");
    EXPECT_EQ(Tovi::DecodeEntities("x & y"), "x & y");   // no ';' after the '&'
    EXPECT_EQ(Tovi::DecodeEntities("x & y;z"), "x &z");  // " y" names no entity
    EXPECT_EQ(Tovi::DecodeEntitiesWide(L"&lt;\u20ac&gt;"), L"<\u20ac>");
}

TEST(XMLParser, Utf8Source) {
    // A signature is skipped, CRLF is read as LF; a value's line break is a blank.
    EXPECT_EQ(ParseUtf8("\xef\xbb\xbf<a x=\"1\r\n2\">\"p\r\nq\"</a>\r\n"), "S:a[x=1 2] T:\"p\nq\" E:a");
    // A lone CR is white space too.
    EXPECT_EQ(ParseUtf8("<a x=\"1\r2\"/>"), "S:a[x=1 2] E:a");
    // A signature later in the text is a character like any other.
    EXPECT_EQ(ParseUtf8("<a>\xef\xbb\xbf</a>"), "S:a T:? E:a");
    // Bytes that are not UTF-8 end the input: inside a token that is an
    // unexpected end, between tokens it is reported on its line.
    EXPECT_EQ(ParseUtf8("<a>x\xff</a>"), "S:a!Unexpected End of File@1");
    EXPECT_EQ(ParseUtf8("<a>x</a>\n\n\xe9<b/>"), "S:a T:x E:a!Invalid UTF-8@3");
    EXPECT_EQ(ParseUtf8("<a/>\xef\xbf\xbe"), "S:a E:a!Invalid UTF-8@1");  // U+FFFE
    EXPECT_EQ(ParseUtf8("<a/>\xc0\x80"), "S:a E:a!Invalid UTF-8@1");      // overlong
}

std::string Utf16(const std::wstring& text, bool bigEndian, bool signature = true) {
    std::string out;
    auto unit = [&](uint32_t u) {
        char hi = char(u >> 8), lo = char(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    if (signature) unit(0xFEFF);
    for (wchar_t c : text) {
        uint32_t cp = uint32_t(c);
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

TEST(XMLParser, FileEncodings) {
    ZuboTest::ScopedRoots roots;
    struct FileCase {
        std::string bytes;
        const char* tokens;
    } cases[] = {
        {"\xef\xbb\xbf<a x=\"1\r\n2\">t\xc3\xa9</a>\r\n", "S:a[x=1 2] T:t\xe9 E:a"},
        {"<a>x</a>", "S:a T:x E:a"},
        {Utf16(L"<a x=\"\u00e9\r\n\">\U0001F600\u20ac</a>\r\n", false), "S:a[x=\xe9 ] T:?? E:a"},
        {Utf16(L"<a>\n<b>\n</c>", true), "S:a S:b!End 'c' Doesn't Match Start 'b'@3"},
        // An unpaired high surrogate, and an odd byte at the end.
        {Utf16(L"<a/>", false) + std::string("\x00\xd8"
                                             "a\x00",
                                             4),
         "S:a E:a!Invalid UTF-16@1"},
        {Utf16(L"<a/>", false) + "x", "S:a E:a!Invalid UTF-16@1"},
        {"\xff\xfe", ""},
    };
    for (const FileCase& c : cases) {
        roots.content.Write("properties/resources.xml", c.bytes);
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile("properties\\resources.xml"));
        EXPECT_EQ(parser.FileName(), "properties\\resources.xml");
        EXPECT_EQ(Describe(parser), c.tokens) << c.tokens;
    }
}

TEST(XMLParser, MissingFile) {
    ZuboTest::ScopedRoots roots;
    XMLParser parser;
    EXPECT_FALSE(parser.OpenFile("properties\\none.xml"));
    EXPECT_TRUE(parser.HasError());
    EXPECT_EQ(parser.ErrorText(), "Unable to open file properties\\none.xml");
    EXPECT_EQ(parser.CurrentLine(), 0);
    XMLToken token;
    EXPECT_FALSE(parser.ReadNext(token));
}

}  // namespace
