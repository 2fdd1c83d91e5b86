/*
 * Parses small XML texts and reads them through element views. Lookups by name return a view that
 * may be empty, and ReadChild reports success in its bool while filling an output argument. The
 * refusal tests feed in text with a DOCTYPE or malformed text, and check that a failed Parse
 * leaves no document and that its message does not repeat the input.
 */
#include "engine/io/XmlDocument.h"

#include <gtest/gtest.h>

using engine::XmlDocument;
using engine::XmlElement;

namespace {

// The two items hold their fields in opposite order, and Name occurs both in the items and
// directly under the root, where it follows them.
const char kSave[] = R"(<?xml version="1.0" encoding="utf-8"?>
<SaveData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" version="2">
  <Zoom> 1.5 </Zoom>
  <Items>
    <Item><Name>Wall &amp; gate</Name><X>3</X></Item>
    <!-- a comment between records -->
    <Item><X>-4</X><Name><![CDATA[<raw>]]></Name></Item>
  </Items>
  <Name>First &#x263A; slot</Name>
  <Locked>true</Locked>
  <Count>12x</Count>
</SaveData>)";

TEST(XmlDocument, ReadsChildrenByNameInAnyOrder) {
    XmlDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(kSave, &error)) << error;
    XmlElement root = doc.root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.name(), "SaveData");
    EXPECT_EQ(root.Attribute("version"), "2");
    EXPECT_TRUE(root.HasAttribute("xmlns:xsi"));
    EXPECT_EQ(root.Attribute("missing", "none"), "none");

    std::string name;
    // A search through all descendants would meet "Wall &amp; gate" first, so this shows that
    // direct children are meant. &#x263A; becomes the UTF-8 bytes E2 98 BA.
    EXPECT_TRUE(root.ReadChild("Name", name));
    EXPECT_EQ(name, "First \xE2\x98\xBA slot");
    float zoom = 0;
    EXPECT_TRUE(root.ReadChild("Zoom", zoom));
    // The spaces around 1.5 do not stop the number from parsing.
    EXPECT_EQ(zoom, 1.5f);
    bool locked = false;
    EXPECT_TRUE(root.ReadChild("Locked", locked));
    EXPECT_TRUE(locked);

    std::vector<XmlElement> items = root.Child("Items").Children("Item");
    ASSERT_EQ(items.size(), 2u);
    int x = 0;
    EXPECT_TRUE(items[0].ReadChild("X", x));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(items[0].Child("Name").text(), "Wall & gate");
    EXPECT_TRUE(items[1].ReadChild("X", x));
    EXPECT_EQ(x, -4);
    EXPECT_EQ(items[1].Child("Name").text(), "<raw>");
    // Zoom, Items, Name, Locked and Count; grandchildren and the line breaks between elements are
    // not included.
    EXPECT_EQ(root.Children().size(), 5u);
}

TEST(XmlDocument, MissingOrInvalidValuesLeaveTheOutputAlone) {
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(kSave));
    XmlElement root = doc.root();
    int count = 7;
    EXPECT_FALSE(root.ReadChild("Count", count));   // not a number
    EXPECT_FALSE(root.ReadChild("Absent", count));
    // Both failed reads must have left 7 in place; 12x is not taken as 12.
    EXPECT_EQ(count, 7);
    bool flag = false;
    EXPECT_FALSE(root.ReadChild("Name", flag));
    EXPECT_FALSE(flag);
    // An empty view answers everything with "absent", so chains need no checks.
    XmlElement none = root.Child("Nothing").Child("Deeper");
    EXPECT_FALSE(none);
    EXPECT_TRUE(none.Children().empty());
    EXPECT_EQ(none.text(), "");
    std::string s = "kept";
    EXPECT_FALSE(none.ReadChild("Name", s));
    EXPECT_EQ(s, "kept");
}

TEST(XmlDocument, RefusesDoctypeAndMalformedText) {
    struct Case {
        const char* what;
        std::string text;
        const char* errorMentions;
    } cases[] = {
        {"external entity", R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><r>&x;</r>)",
         "DOCTYPE"},
        {"entity expansion", "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><r>&b;</r>", "DOCTYPE"},
        {"plain doctype", "<!DOCTYPE r><r/>", "DOCTYPE"},
        {"empty", "", "byte"},
        {"only a comment", "<!-- c -->", "byte"},
        {"two roots", "<a/><b/>", "root"},
        {"unclosed", "<r><a></r>", "byte"},
        {"bad attribute", "<r a=1/>", "byte"},
        {"text only", "hello", "byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument doc;
        // A document is loaded first, so the empty root below proves that the failed parse cleared
        // it.
        ASSERT_TRUE(doc.Parse("<old/>"));
        std::string error;
        EXPECT_FALSE(doc.Parse(c.text, &error));
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        EXPECT_FALSE(doc.root()) << "an earlier document must not survive a failed parse";
    }
}

TEST(XmlDocument, ErrorsDoNotQuoteTheText) {
    XmlDocument doc;
    std::string error;
    // The closing tag does not match the open element, so parsing fails just after the text.
    EXPECT_FALSE(doc.Parse("<r><secret>hunter2</r>", &error));
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
}

TEST(XmlDocument, ReadsUtf16WithByteOrderMark) {
    std::u16string text = u"\uFEFF<r><n>\u00e9</n></r>";
    XmlDocument doc;
    // Parse takes bytes, so the number of 16-bit units is doubled. The result comes back as UTF-8,
    // with é as C3 A9.
    ASSERT_TRUE(doc.Parse(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2)));
    EXPECT_EQ(doc.root().Child("n").text(), "\xC3\xA9");
}

} // namespace
