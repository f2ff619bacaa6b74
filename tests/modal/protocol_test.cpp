/*
 * Fixes the text form of the messages between the two processes of a modal dialog: how entries are
 * written, what is skipped on reading, and how a heartbeat is answered.
 */
#include "modal/protocol.h"

#include "tests/support/testing.h"

using namespace Modal;
using testing::MatchesRegex;

TEST(ModalProtocol, WritesEntriesInKeyOrderAndThenTheNumber)
{
    // A window ID of 0 is left out. Of a larger ID the lower 32 bits are written, so 0x7FFFFFFFE
    // becomes 4294967294. Placeholders such as %1 in a result stay as they are.
    const std::pair<MsgMap, const char*> cases[] = {
        {makeMsgMap(WIN_CLOSED, 1312, "ok"), "msgType=19&result=ok&wid=1312&"},
        {makeMsgMap(WIN_ACTIVED, 0), "msgType=24&"},
        {makeMsgMap(WIN_DESTROYED, 0x7'FFFF'FFFE, "%1%2"),
         "msgType=16&result=%1%2&wid=4294967294&"},
    };
    for (const auto& [map, entries] : cases)
        EXPECT_THAT(serializeMsgMap(map).toStdString(),
                    MatchesRegex(std::string(entries) + "msgId=[0-9]+"));
}

TEST(ModalProtocol, ReadsWhatItCan)
{
    // A second "=" cuts the value short, a piece without "=" is skipped, and of two equal keys the
    // later one wins.
    EXPECT_EQ(parseMsgMap("result=a=b&msgType=19"), (MsgMap{{"result", "a"}, {"msgType", "19"}}));
    EXPECT_EQ(parseMsgMap("wid=1&&result=a&b&wid=2"), (MsgMap{{"result", "a"}, {"wid", "2"}}));

    // Without a type there is no message, whereas an unreadable window ID just counts as 0.
    EXPECT_FALSE(parseMsg("wid=1&result=ok"));
    EXPECT_EQ(parseMsg("msgType=24&wid=4294967294").value().wid, 4294967294U);
    EXPECT_EQ(parseMsg("msgType=24&wid=-1").value().wid, 0U);
}

TEST(ModalProtocol, AnswersAHeartbeatWithTheNextNumber)
{
    // A missing or unreadable number counts as 0 and is answered with 1. The largest 64-bit number
    // wraps around to the smallest.
    const std::pair<const char*, const char*> cases[] = {
        {"heartBeatMsg=41\n", "heartBeatMsg=42\n"},
        {"heartBeatMsg= 7 =9", "heartBeatMsg=8\n"},
        {"heartBeatMsg", "heartBeatMsg=1\n"},
        {"heartBeatMsg=x", "heartBeatMsg=1\n"},
        {"heartBeatMsg=9223372036854775807", "heartBeatMsg=-9223372036854775808\n"},
    };
    for (const auto& [request, answer] : cases)
        EXPECT_EQ(heartbeatAnswer(request), answer);
}

TEST(ModalProtocol, LeavesTheHostsRandomNumbersAlone)
{
    std::srand(1);
    const int expected = std::rand();
    // The same seed must give the same first number, although a message with its own number was
    // written in between.
    std::srand(1);
    serializeMsgMap(makeMsgMap(WIN_ACTIVED, 1));
    EXPECT_EQ(std::rand(), expected);
}
