#include "records/msg_ext_info.h"

#include "tests/support/testing.h"

using KRelvane::KMsgExtInfo;

TEST(MsgExtInfo, KeepsItsStoredForm)
{
    const QString text =
        R"({"fileTaskType":1,"ownerId":"o","picHeight":4,"picWidth":3,"recvTime":1700000000123})";
    KMsgExtInfo info;
    ASSERT_TRUE(info.fromJsonString(text));
    EXPECT_EQ(info, (KMsgExtInfo{"o", 1, 1700000000123, 3, 4}));
    EXPECT_EQ(info.toJsonString(), text);
}

TEST(MsgExtInfo, AnyMemberReplacesEveryFieldAndNoneLeavesThemAlone)
{
    KMsgExtInfo info{.ownerId = "o"};
    for (const char* text : {"", "{}", "[1]"})
        EXPECT_FALSE(info.fromJsonString(text));
    EXPECT_EQ(info.ownerId, "o");

    EXPECT_TRUE(info.fromJsonString(R"({"picWidth":12.9,"picHeight":1e30})"));
    EXPECT_EQ(info, KMsgExtInfo{.picWidth = 12});
}
