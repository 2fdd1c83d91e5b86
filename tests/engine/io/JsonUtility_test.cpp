/*
 * Pins down how records turn into JSON text and back. A record lists its fields in a macro; ToJson
 * writes them in that order, and FromJson starts from a default record and replaces the fields
 * whose keys hold a usable value. The tests separate two kinds of bad input: a value that does not
 * fit its field leaves the default in place, while text that is not a well-formed object within
 * the depth limit throws JsonException. FromJsonOverwrite fills an existing record instead.
 */
#include "engine/io/JsonUtility.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Debug.h"

using engine::JsonException;
using engine::JsonUtility;

namespace {

// Stored as its number, so Fancy is 3 in the text, and the string "Fancy" is not accepted when
// reading.
enum class Mode { Plain = 0, Fancy = 3 };

struct Inner {
    int a = 1;
    std::string s = "d";
    bool operator==(const Inner&) const = default;
    MIREHOLT_JSON_FIELDS(Inner, a, s)
};

// Holds the field kinds the tests cover. Many defaults are neither zero nor empty, so a field that
// kept its default can be told from one that was reset.
struct Everything {
    bool flag = true;
    int count = 7;
    int64_t big = -5;
    uint8_t small = 9;
    float ratio = 0.5f;
    double precise = 2.25;
    std::string name = "default";
    std::vector<int> numbers{1, 2};
    std::vector<std::string> words;
    std::vector<uint8_t> bytes{1};
    std::vector<bool> switches;
    Inner inner;
    std::vector<Inner> inners;
    std::vector<std::shared_ptr<Inner>> shared;
    Mode mode = Mode::Plain;
    engine::Vector2 position{1.5f, -2.0f};
    MIREHOLT_JSON_FIELDS(Everything, flag, count, big, small, ratio, precise, name, numbers, words,
                         bytes, switches, inner, inners, shared, mode, position)
};

struct Base {
    int first = 1;
    MIREHOLT_JSON_FIELDS(Base, first)
};

// The derived macro names the base too, so first is read and written without being listed again.
struct Derived : Base {
    int second = 2;
    MIREHOLT_JSON_FIELDS_DERIVED(Derived, Base, second)
};

struct Sample {
    float f = 0.0f;
    double d = 0.0;
    std::string text;
    MIREHOLT_JSON_FIELDS(Sample, f, d, text)
};

TEST(JsonUtilityWrite, FieldsInDeclarationOrderCompact) {
    Everything e;
    // Printed as 0.1, the shortest text for this float, not as the longer decimal of its double
    // value.
    e.ratio = 0.1f;
    e.bytes = {0, 255};
    e.switches = {true, false};
    // The null pointer is written as a default Inner, {"a":1,"s":"d"}, which agrees with reading,
    // where a null element also becomes a default one.
    e.shared = {std::make_shared<Inner>(Inner{4, "x"}), nullptr};
    e.mode = Mode::Fancy;
    EXPECT_EQ(JsonUtility::ToJson(e),
              R"({"flag":true,"count":7,"big":-5,"small":9,"ratio":0.1,"precise":2.25,)"
              R"("name":"default","numbers":[1,2],"words":[],"bytes":[0,255],"switches":[true,false],)"
              R"("inner":{"a":1,"s":"d"},"inners":[],"shared":[{"a":4,"s":"x"},{"a":1,"s":"d"}],)"
              R"("mode":3,"position":{"x":1.5,"y":-2.0}})");
}

TEST(JsonUtilityWrite, PrettyIndentsByFourSpaces) {
    Base b;
    EXPECT_EQ(JsonUtility::ToJson(b, true), "{\n    \"first\": 1\n}");
}

TEST(JsonUtilityWrite, DerivedRecordWritesBaseFieldsFirst) {
    Derived d;
    EXPECT_EQ(JsonUtility::ToJson(d), R"({"first":1,"second":2})");
    // The keys come in reverse, since reading goes by name and not by position.
    Derived read = JsonUtility::FromJson<Derived>(R"({"second":5,"first":4})");
    EXPECT_EQ(read.first, 4);
    EXPECT_EQ(read.second, 5);
}

TEST(JsonUtilityWrite, NonFiniteNumbersBecomeZeroWithOneWarning) {
    engine::LogCapture log;
    Sample s;
    s.f = std::numeric_limits<float>::infinity();
    s.d = std::nan("");
    // Two fields are bad but the call gives one warning, and it names f, the first of them.
    EXPECT_EQ(JsonUtility::ToJson(s), R"({"f":0,"d":0,"text":""})");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("'f'"));
}

TEST(JsonUtilityWrite, InvalidUtf8IsReplacedSoTheTextStaysReadable) {
    Sample s;
    // The literal is split because \xffb would be read as a single escape. Byte 0xFF cannot occur
    // in UTF-8; it comes back as U+FFFD, the bytes EF BF BD.
    s.text = "a\xff" "b";
    std::string text = JsonUtility::ToJson(s);
    EXPECT_EQ(JsonUtility::FromJson<Sample>(text).text, "a\xEF\xBF\xBD" "b");
}

TEST(JsonUtilityRoundTrip, EveryFieldKindSurvives) {
    Everything e;
    e.flag = false;
    e.count = -2147483647 - 1;
    // A double cannot hold 2^63 - 1 exactly, so this fails if 64-bit integers pass through
    // floating point.
    e.big = std::numeric_limits<int64_t>::max();
    e.small = 255;
    e.ratio = 3.4028235e38f;
    e.precise = 0.1 + 0.2;
    e.name = "ünïcode \"quoted\"\n\t\\";
    // The default is {1, 2}, so the empty array has to replace it on reading.
    e.numbers = {};
    e.words = {"a", "", "c"};
    e.bytes = {0, 128, 255};
    e.switches = {false, true};
    e.inner = {9, "nine"};
    e.inners = {{1, "one"}, {2, "two"}};
    e.shared = {std::make_shared<Inner>(Inner{3, "three"})};
    e.mode = Mode::Fancy;
    e.position = {-0.25f, 1e-7f};
    for (bool pretty : {false, true}) {
        SCOPED_TRACE(pretty);
        Everything r = JsonUtility::FromJson<Everything>(JsonUtility::ToJson(e, pretty));
        EXPECT_EQ(r.flag, e.flag);
        EXPECT_EQ(r.count, e.count);
        EXPECT_EQ(r.big, e.big);
        EXPECT_EQ(r.small, e.small);
        EXPECT_EQ(r.ratio, e.ratio);
        EXPECT_EQ(r.precise, e.precise);
        EXPECT_EQ(r.name, e.name);
        EXPECT_EQ(r.numbers, e.numbers);
        EXPECT_EQ(r.words, e.words);
        EXPECT_EQ(r.bytes, e.bytes);
        EXPECT_EQ(r.switches, e.switches);
        EXPECT_EQ(r.inner, e.inner);
        EXPECT_EQ(r.inners, e.inners);
        ASSERT_EQ(r.shared.size(), 1u);
        // The pointers differ after a round trip, so the records they point to are compared.
        EXPECT_EQ(*r.shared[0], *e.shared[0]);
        EXPECT_EQ(r.mode, e.mode);
        EXPECT_EQ(r.position.x, e.position.x);
        EXPECT_EQ(r.position.y, e.position.y);
    }
}

struct ReadCase {
    const char* what;
    std::string json;
    std::function<void(const Everything&)> check;
};

// Compares with a freshly built record, so changing a default value in Everything needs no edit
// here.
void ExpectDefaults(const Everything& e) {
    Everything d;
    EXPECT_EQ(e.flag, d.flag);
    EXPECT_EQ(e.count, d.count);
    EXPECT_EQ(e.big, d.big);
    EXPECT_EQ(e.small, d.small);
    EXPECT_EQ(e.ratio, d.ratio);
    EXPECT_EQ(e.precise, d.precise);
    EXPECT_EQ(e.name, d.name);
    EXPECT_EQ(e.numbers, d.numbers);
    EXPECT_EQ(e.bytes, d.bytes);
    EXPECT_EQ(e.inner, d.inner);
    EXPECT_EQ(e.inners, d.inners);
    EXPECT_TRUE(e.shared.empty());
    EXPECT_EQ(e.mode, d.mode);
    EXPECT_EQ(e.position.x, d.position.x);
}

TEST(JsonUtilityRead, Rules) {
    // An integer field goes by the value of a number, not by its notation: 3.0 and 1e3 are taken,
    // 3.5 is not. 256 and -1 do not fit uint8_t, and 3.4028236e38 is just above the largest float.
    const ReadCase cases[] = {
        {"empty object keeps every default", "{}", ExpectDefaults},
        {"unknown keys are ignored", R"({"zzz":1,"count":3,"deep":{"x":[1,{}]}})",
         [](const Everything& e) { EXPECT_EQ(e.count, 3); }},
        {"nulls keep defaults",
         R"({"flag":null,"count":null,"ratio":null,"name":null,"numbers":null,"inner":null,"shared":null})",
         ExpectDefaults},
        {"wrong types keep defaults",
         R"({"flag":1,"count":"3","big":true,"small":[1],"ratio":"0.1","precise":{},"name":5,)"
         R"("numbers":{},"bytes":"AAE=","inner":[],"inners":{},"shared":7,"mode":"Fancy","position":[1,2]})",
         ExpectDefaults},
        {"out-of-range numbers keep defaults",
         R"({"count":2147483648,"big":9223372036854775808,"small":256,"ratio":1e39})", ExpectDefaults},
        {"negative into unsigned keeps default", R"({"small":-1})", ExpectDefaults},
        {"fractions into integers keep defaults", R"({"count":3.5,"small":0.5})", ExpectDefaults},
        {"beyond float range keeps default", R"({"ratio":3.4028236e38})", ExpectDefaults},
        {"range edges are taken",
         R"({"count":-2147483648,"big":-9223372036854775808,"small":255,"ratio":-3.4028234e38})",
         [](const Everything& e) {
             // These are the exact lower limits; at the other end, 2147483648 in an earlier case
             // is one past the top and is refused.
             EXPECT_EQ(e.count, std::numeric_limits<int>::min());
             EXPECT_EQ(e.big, std::numeric_limits<int64_t>::min());
             EXPECT_EQ(e.small, 255);
             EXPECT_EQ(e.ratio, -3.4028234e38f);
         }},
        {"whole numbers written as floats are taken", R"({"count":3.0,"big":1e3,"small":2e0})",
         [](const Everything& e) {
             EXPECT_EQ(e.count, 3);
             EXPECT_EQ(e.big, 1000);
             EXPECT_EQ(e.small, 2);
         }},
        {"integers into floats are taken", R"({"ratio":2,"precise":-3})",
         [](const Everything& e) {
             EXPECT_EQ(e.ratio, 2.0f);
             EXPECT_EQ(e.precise, -3.0);
         }},
        {"nested record keeps its missing keys", R"({"inner":{"s":"x"},"position":{"y":4}})",
         [](const Everything& e) {
             // The keys a and x are missing and keep 1 and 1.5, so nested records are filled in
             // rather than replaced.
             EXPECT_EQ(e.inner, (Inner{1, "x"}));
             EXPECT_EQ(e.position.x, 1.5f);
             EXPECT_EQ(e.position.y, 4.0f);
         }},
        {"array replaces vector, bad elements become default elements",
         R"({"numbers":[5,"x",null,6],"bytes":[0,255,256,-1,7],"inners":[{"a":2},3,{"s":"q"}]})",
         [](const Everything& e) {
             // Bad elements are not dropped, which keeps the later ones at their index: "x" and
             // null become 0 and 6 stays fourth. The old contents {1, 2} are gone.
             EXPECT_EQ(e.numbers, (std::vector<int>{5, 0, 0, 6}));
             EXPECT_EQ(e.bytes, (std::vector<uint8_t>{0, 255, 0, 0, 7}));
             // A usable element takes Inner's defaults for its missing keys, so {"a":2} gives {2,
             // "d"}; the 3 gives a whole default Inner.
             EXPECT_EQ(e.inners, (std::vector<Inner>{{2, "d"}, {1, "d"}, {1, "q"}}));
         }},
        {"empty array empties the vector", R"({"numbers":[]})",
         [](const Everything& e) { EXPECT_TRUE(e.numbers.empty()); }},
        {"shared elements are never null", R"({"shared":[{"a":5},null,"x"]})",
         [](const Everything& e) {
             ASSERT_EQ(e.shared.size(), 3u);
             for (const auto& p : e.shared) ASSERT_TRUE(p);
             EXPECT_EQ(e.shared[0]->a, 5);
             EXPECT_EQ(*e.shared[1], Inner{});
             EXPECT_EQ(*e.shared[2], Inner{});
         }},
        {"leading byte order mark is skipped", "\xEF\xBB\xBF{\"count\":4}",
         [](const Everything& e) { EXPECT_EQ(e.count, 4); }},
        {"whitespace around the root is fine", " \n\t{\"count\":4} \r\n",
         [](const Everything& e) { EXPECT_EQ(e.count, 4); }},
        {"enum takes its number", R"({"mode":3})", [](const Everything& e) { EXPECT_EQ(e.mode, Mode::Fancy); }},
        {"escapes are decoded", R"({"name":"a\u00e9\n\"\ud83d\ude00"})",
         [](const Everything& e) { EXPECT_EQ(e.name, "a\xC3\xA9\n\"\xF0\x9F\x98\x80"); }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Everything e;
        // None of these inputs may throw, however little of them is usable.
        ASSERT_NO_THROW(e = JsonUtility::FromJson<Everything>(c.json));
        c.check(e);
    }
}

// Builds an object with depth - 1 nested arrays inside; the object counts as the first level, so
// Nested(3) is {"x":[[]]}. depth must be at least 2, since Nested(1) leaves x without a value.
std::string Nested(int depth) {
    std::string text = "{\"x\":";
    for (int i = 1; i < depth; ++i) text += '[';
    for (int i = 1; i < depth; ++i) text += ']';
    return text + "}";
}

TEST(JsonUtilityRead, RefusedDocumentsThrow) {
    struct Case {
        const char* what;
        std::string json;
    } cases[] = {
        {"empty text", ""},
        {"array root", "[]"},
        {"number root", "1"},
        {"string root", "\"s\""},
        {"null root", "null"},
        {"array root after byte order mark", "\xEF\xBB\xBF[]"},
        {"unclosed object", "{"},
        {"missing value", R"({"a":})"},
        {"trailing comma", R"({"a":1,})"},
        {"single quotes", "{'a':1}"},
        {"comment", "{/*c*/}"},
        {"garbage after root", "{} x"},
        {"second root", "{}{}"},
        {"invalid UTF-8 in a string", "{\"a\":\"\xff\"}"},
        {"raw control character in a string", "{\"a\":\"\x01\"}"},
        {"NaN literal", R"({"a":NaN})"},
        {"number beyond double range", R"({"precise":1e400})"},
        {"too deep", Nested(engine::JsonUtility::kMaxDepth + 1)},
        {"far too deep", std::string(100000, '[')},
    };
    // Several cases break under the key a, which Everything lacks, so skipping an unknown key must
    // still check its syntax. 1e400 is refused outright, unlike 1e39, which merely keeps a float's
    // default. The run of 100000 brackets has to end in the exception and not in an exhausted
    // stack.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(JsonUtility::FromJson<Everything>(c.json), JsonException);
    }
    // Nesting exactly at the limit is accepted, so the refusal one level deeper comes from the
    // depth and not from the shape.
    EXPECT_NO_THROW(JsonUtility::FromJson<Everything>(Nested(engine::JsonUtility::kMaxDepth)));
}

TEST(JsonUtilityRead, ErrorMessagesDoNotQuoteTheText) {
    try {
        // The string is already complete when parsing fails at oops. The message must give a byte
        // position without repeating the text.
        JsonUtility::FromJson<Everything>(R"({"name":"hunter2" oops})");
        FAIL() << "no exception";
    } catch (const JsonException& e) {
        EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("byte"), std::string::npos) << e.what();
    }
}

TEST(JsonUtilityOverwrite, KeepsCurrentValuesAndIsUntouchedOnError) {
    Everything e;
    e.count = 42;
    e.name = "mine";
    e.inner.a = 8;
    // inner.a stays 8, the current value, and does not fall back to Inner's default of 1.
    JsonUtility::FromJsonOverwrite(R"({"name":"theirs","inner":{"s":"t"}})", e);
    EXPECT_EQ(e.count, 42);
    EXPECT_EQ(e.name, "theirs");
    EXPECT_EQ(e.inner, (Inner{8, "t"}));

    // The text ends after a complete name field, so writing fields while still parsing would leave
    // "broken" in e.
    EXPECT_THROW(JsonUtility::FromJsonOverwrite(R"({"name":"broken",)", e), JsonException);
    EXPECT_EQ(e.name, "theirs");
}

} // namespace
