#include "records/json_record.h"

#include "tests/support/testing.h"

using namespace std::string_literals;

namespace {

struct Inner
{
    qint32 a = 1;
    qint32 b = 2;

    static void describe(auto& fields, auto& self)
    {
        fields.required("a", self.a);
        fields.required("b", self.b);
    }
};

struct Sample : JsonRecord<Sample>
{
    QString text = "x";
    bool flag = true;
    qint32 i32 = 1;
    qint32 low = 1;
    quint32 u32 = 1;
    qint64 i64 = 1;
    quint64 u64 = 1;
    Inner inner;
    QStringList texts;
    QList<qint32> numbers;
    QList<Inner> inners;

    static void describe(auto& fields, auto& self)
    {
        fields.optional("text", self.text);
        fields.optional("flag", self.flag);
        fields.optional("i32", self.i32);
        fields.optional("low", JsonBinding::lowWord(self.low));
        fields.optional("u32", self.u32);
        fields.optional("i64", self.i64);
        fields.optional("u64", self.u64);
        fields.optional("inner", self.inner);
        fields.optional("texts", self.texts);
        fields.optional("numbers", self.numbers);
        fields.optional("inners", self.inners);
    }
};

TEST(JsonRecord, EachFieldTypeStoresSkipsOrFails)
{
    const std::string fails = "fails";
    const struct
    {
        std::string key, given, becomes;
    } cases[] = {
        {"text", R"("é\u0000😀")", R"("\u00e9\u0000\ud83d\ude00")"},
        {"text", "5", R"("x")"},
        {"flag", "false", "false"},
        {"flag", "0", "true"},
        {"i32", "7.0", "7"},
        {"i32", "7.5", "1"},
        {"i32", R"("7")", "1"},
        {"i32", "false", "1"},
        {"i32", "-2147483648", "-2147483648"},
        {"i32", "2147483648", fails},
        {"low", "4294967298", "2"},
        {"low", "4294967295", "-1"},
        {"low", "9223372036854775808", fails},
        {"u32", "4294967295", "4294967295"},
        {"u32", "4294967296", fails},
        {"u32", "-1", fails},
        {"i64", "9223372036854775807", "9223372036854775807"},
        {"i64", "9223372036854775808", "1"},
        {"u64", "18446744073709551615", "18446744073709551615"},
        {"u64", "1e30", fails},
        {"u64", "-1", fails},
        {"inner", R"({"a":5})", R"({"a":5,"b":2})"},
        {"inner", R"({"b":5})", R"({"a":1,"b":2})"},
        {"inner", R"({"a":2147483648})", fails},
        {"inner", "[]", R"({"a":1,"b":2})"},
        {"texts", R"([1,true,null,"a"])", R"(["1","true","","a"])"},
        {"texts", "[[1]]", fails},
        {"numbers", "[null,true,-2.9]", "[0,1,-2]"},
        {"numbers", R"([80,"81"])", fails},
        {"numbers", "[2147483648]", fails},
        {"inners", R"([null,{"a":5}])", R"([{"a":1,"b":2},{"a":5,"b":2}])"},
        {"inners", "[null,5]", fails},
        {"inners", "{}", "[]"},
    };
    for (const auto& [key, given, becomes] : cases) {
        Sample sample;
        const bool loaded = sample.load("{\"" + key + "\":" + given + "}");
        EXPECT_EQ(loaded ? jsonValueToText(sample.toJson()[key]) : fails, becomes) << key << given;
    }
}

TEST(JsonRecord, OnlyAnObjectLoads)
{
    for (const std::string& text : {""s, "nonsense"s, "[]"s, R"("a")"s, "null"s, R"({"text":"a)"s,
                                    R"({"texts":)" + std::string(100'000, '[')})
        EXPECT_FALSE(Sample().load(text)) << text.substr(0, 20);
    EXPECT_TRUE(Sample().load("/* a comment */ {}"));
}

TEST(JsonRecord, LoadKeepsWhatItReadWhileLoadQStringIsAllOrNothing)
{
    Inner inner;
    EXPECT_FALSE(JsonBinding::load(inner, R"({"a":5,"b":"6"})"));
    EXPECT_EQ(inner.a, 5);

    Sample sample{.text = "kept", .i32 = 9};
    EXPECT_FALSE(sample.loadQString(R"({"text":"new","u64":-1})"));
    EXPECT_EQ(sample.text, "kept");
    EXPECT_TRUE(sample.loadQString(R"({"text":"new"})"));
    EXPECT_EQ(sample.i32, 1);
}

} // namespace
