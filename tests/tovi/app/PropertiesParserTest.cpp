#include <gtest/gtest.h>

#include <string>

#include "tovi/core/Buffer.h"
#include "tovi/app/PropertiesParser.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/TextCodec.h"

using Tovi::PropertiesParser;
using Tovi::ToviAppBase;

namespace {

// Every stored property, "kind:id=value" separated by blanks, kinds in the
// order S(tring) A(rray) B(oolean) I(nteger) D(ouble); then "!error" when the
// parse failed.
std::string ParseAndDescribe(const std::string& document) {
    ToviAppBase app;
    app.mStringProperties.clear();  // only what the document sets
    PropertiesParser parser(&app);
    bool ok = parser.ParseUtf8(document);
    std::string out;
    auto add = [&out](const std::string& item) { out += (out.empty() ? "" : " ") + item; };
    for (auto& [id, v] : app.mStringProperties)
        add("S:" + id + "=" + Tovi::Platform::TextCodec::WideToUtf8(v));
    for (auto& [id, list] : app.mStringArrayProperties) {
        std::string items;
        for (auto& v : list) items += (items.empty() ? "" : ",") + Tovi::Platform::TextCodec::WideToUtf8(v);
        add("A:" + id + "=[" + items + "]");
    }
    for (auto& [id, v] : app.mBoolProperties) add("B:" + id + "=" + (v ? "1" : "0"));
    for (auto& [id, v] : app.mIntProperties) add("I:" + id + "=" + std::to_string(v));
    for (auto& [id, v] : app.mDoubleProperties) add("D:" + id + "=" + Tovi::FormatString("%g", v));
    EXPECT_EQ(ok, parser.ErrorText().empty()) << document;
    if (!ok) out += "!" + parser.ErrorText();
    return out;
}

struct Case {
    std::string document;
    const char* result;
};

TEST(PropertiesParser, DocumentTable) {
    const Case cases[] = {
        {"", ""},
        {"<?xml version=\"1.0\"?>\n<!-- none -->\n", ""},
        {"<Properties>\n"
         "  <String id=\"ProdName\">  Zubo   Deluxe </String>\n"
         "  <Boolean id=\"DefaultWindowed\">no</Boolean>\n"
         "  <Integer id=\"Count\">0x1F</Integer>\n"
         "  <Double id=\"Speed\">-1.5</Double>\n"
         "  <StringArray id=\"Names\"><String>a</String><!-- c --><String>b c</String></StringArray>\n"
         "</Properties>\n",
         "S:ProdName=Zubo Deluxe A:Names=[a,b c] B:DefaultWindowed=0 I:Count=31 D:Speed=-1.5"},
        // Booleans: any case, surrounding blanks.
        {"<Properties><Boolean id=\"a\"> yes </Boolean><Boolean id=\"b\">On</Boolean>"
         "<Boolean id=\"c\">0</Boolean><Boolean id=\"d\">TRUE</Boolean><Boolean id=\"e\">off</Boolean>"
         "</Properties>",
         "B:a=1 B:b=1 B:c=0 B:d=1 B:e=0"},
        {"<Properties>\n<Boolean id=\"a\">maybe</Boolean></Properties>",
         "!Invalid Boolean Value: 'MAYBE' on Line 2"},
        // The values read before an error stay stored.
        {"<Properties><Integer id=\"a\">-12</Integer>\n<Integer id=\"b\">12abc</Integer></Properties>",
         "I:a=-12!Invalid Integer Value: '12abc' on Line 2"},
        {"<Properties><Double id=\"a\">1e5</Double></Properties>", "!Invalid Double Value: '1e5' on Line 1"},
        {"<Properties><Integer id=\"a\"></Integer></Properties>", "!Invalid Integer Value: '' on Line 1"},
        // Structure errors.
        {"\n\n<Settings><String id=\"a\">x</String></Settings>", "!Invalid Section 'Settings' on Line 3"},
        {"<Properties><Text id=\"a\">x</Text></Properties>", "!Invalid Section 'Text' on Line 1"},
        {"<Properties><String id=\"a\">x<b>y</b></String></Properties>",
         "!Unexpected Section: 'b' on Line 1"},
        {"<Properties>loose text<String id=\"a\">x</String></Properties>",
         "!Element Not Expected 'loose text' on Line 1"},
        {"stray<Properties/>", "!Element Not Expected 'stray' on Line 1"},
        {"<Properties><StringArray id=\"a\"><Item>x</Item></StringArray></Properties>",
         "!Invalid Section 'Item' on Line 1"},
        {"<Properties><StringArray id=\"a\">x</StringArray></Properties>",
         "!Element Not Expected 'x' on Line 1"},
        // Errors of the XML dialect carry the line as well.
        {"<Properties>\n<String id=\"a\">x</Strin>\n</Properties>",
         "!End 'Strin' Doesn't Match Start 'String' on Line 2"},
        {"<Properties>\n<String id=\"a\">1 > 2</String>", "!Unexpected '>' on Line 2"},
        // The text is the last text token; a missing id is the empty id; the
        // first array of an id stays; a later String replaces an earlier one.
        {"<Properties><String id=\"a\">one<!-- c -->two</String><String>anon</String>"
         "<String id=\"b\">1</String><String id=\"b\">2</String><String id=\"e\"></String>"
         "<StringArray id=\"l\"><String>x</String></StringArray>"
         "<StringArray id=\"l\"><String>y</String></StringArray></Properties>",
         "S:=anon S:a=two S:b=2 S:e= A:l=[x]"},
        // Several sections; processing instructions anywhere.
        {"<Properties><String id=\"a\">1</String></Properties><?pi?>"
         "<Properties><?pi?><String id=\"b\">2</String></Properties>",
         "S:a=1 S:b=2"},
        // Input that ends while elements are open, between tokens: no error.
        {"<Properties><String id=\"a\">1</String>", "S:a=1"},
        {"<Properties><String id=\"a\">1", "!Unexpected End of File on Line 1"},
        // A UTF-8 signature is skipped; CRLF is read as LF; characters up to
        // U+00FF are kept, those above become '?'.
        {"\xef\xbb\xbf<Properties>\r\n<String id=\"a\">\"x\r\ny\" caf\xc3\xa9 "
         "\xe2\x82\xac</String>\r\n</Properties>\r\n",
         "S:a=\"x\ny\" caf\xc3\xa9 ?"},
        // Bytes that are not UTF-8 end the input: inside a token that is an
        // unexpected end; between tokens an error on the line of the bad byte,
        // with the values before it kept.
        {"<Properties><String id=\"a\">x\xff</String></Properties>", "!Unexpected End of File on Line 1"},
        {"<Properties><String id=\"a\">x</String>\n\xe9<String id=\"b\">y</String></Properties>",
         "S:a=x!Invalid UTF-8 on Line 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseAndDescribe(c.document), c.result) << c.document;
}

TEST(PropertiesParser, ReusedParserStartsAfresh) {
    ToviAppBase app;
    PropertiesParser parser(&app);
    EXPECT_FALSE(parser.ParseUtf8("<Bad/>"));
    EXPECT_EQ(parser.ErrorText(), "Invalid Section 'Bad' on Line 1");
    EXPECT_TRUE(parser.ParseUtf8("<Properties><String id=\"ProdName\">Zubo</String></Properties>"));
    EXPECT_EQ(parser.ErrorText(), "");
    EXPECT_EQ(app.GetStringProperty("ProdName", "x"), "Zubo");
    EXPECT_EQ(app.GetStringProperty("Title", "none"), "none");
    EXPECT_TRUE(app.GetBoolProperty("DefaultWindowed", true));
}

TEST(PropertiesParser, ParsesAWholeFileBuffer) {
    ToviAppBase app;
    PropertiesParser parser(&app);
    const std::string file =
        "\xEF\xBB\xBF<Properties>\r\n<Integer id=\"Lives\">0x10</Integer>\r\n</Properties>";
    Tovi::Buffer buffer;
    buffer.AssignBytes(file.data(), file.size());
    EXPECT_TRUE(parser.ParseBuffer(buffer)) << parser.ErrorText();
    EXPECT_EQ(app.mIntProperties["Lives"], 16);
}

}  // namespace
