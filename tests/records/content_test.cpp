#include "records/content.h"

#include "records/broadcast.h"
#include "tests/support/testing.h"

TEST(Content, AdapterGivesTheDecodedRecordOrACodeWithTheDefault)
{
    const struct
    {
        int code;
        const char* text;
        int heardCode;
        CommunicationContent heard;
    } cases[] = {
        {0,
         R"({"taskId":7.0,"operation":{"type":2,"ability":3},"body":"x","done":true,"channelType":4294967297})",
         0,
         {7, {2, 3}, "x", true, 1}},
        {0, R"({"taskId":7.5,"operation":{"ability":3},"body":"","done":"true"})", 0, {}},
        {0, R"({"operation":{"type":2},"body":""})", 0, {.operation = {2, 0}}},
        {0, R"({"taskId":1e19,"operation":{},"body":""})", 4, {}},
        {0, R"({"taskId":7,"operation":[],"body":""})", 4, {}},
        {0, R"({"taskId":7,"operation":{},"body":5})", 4, {}},
        {9, R"({"taskId":7,"operation":{},"body":"x"})", 9, {}},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.text);
        const auto check = [&](int code, const CommunicationContent& content) {
            EXPECT_EQ(code, given.heardCode);
            EXPECT_EQ(content, given.heard);
            return CobLifeState::Dead;
        };
        EXPECT_EQ(makeContentReplyAdapter(check, given.code, given.text), CobLifeState::Dead);
    }
}

TEST(BroadcastText, OnlyAForcedOneKeepsValuesWithAnEqualsSign)
{
    using Items = QMap<QString, QString>;
    const BroadcastText plain = parseBroadcastText("act=x&act=broadcast&a=e30=&b=1&b=2&=3&act&&c=");
    EXPECT_TRUE(plain.isBroadcast());
    EXPECT_EQ(plain.items, (Items{{"b", "2"}, {"c", ""}}));

    const BroadcastText forced = parseBroadcastText("a=e30=&force=true&=3&force=true");
    EXPECT_FALSE(forced.isBroadcast());
    EXPECT_EQ(forced.items, (Items{{"a", "e30="}, {"force", "true"}}));
}
