/*
 * Reads sets of numbers from text, and checks how they are merged and written back and which gaps
 * they leave in a given range.
 */
#include "host/bus/sequence_set.h"

#include "tests/support/testing.h"

using namespace Bus;
using testing::ElementsAre;

TEST(SequenceSet, MergesRunsThatTouchAndSkipsRubbish)
{
    // In the fourth case 3-7 touches 1-2 below and 8-9 above, so all become 1-9. Reversed,
    // negative and zero ranges are dropped one by one, while 7-7 beside them stays. The largest
    // 64-bit number is cut by one, so the number after a range still fits.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"3-4,1-2", "1-4"},
        {"1-2,4-5", "1-2,4-5"},
        {"1-2,4-5,8-9,3-7", "1-9"},
        {"1-9,4-5", "1-9"},
        {"x,5-2,-3-4,0-0,7-7", "7-7"},
        {"1-9223372036854775807,3-3", "1-9223372036854775806"},
    };
    for (const auto& [text, merged] : cases)
        EXPECT_EQ(SequenceSet::fromText(text).toText(), merged) << text;
}

TEST(SequenceSet, KnowsWhatItLacks)
{
    const SequenceSet set = SequenceSet::fromText("3-4,8-8");

    // Gaps come highest first and are clipped to the range asked for.
    EXPECT_THAT(set.gapsIn({1, 10}),
                ElementsAre(SequenceRange{9, 10}, SequenceRange{5, 7}, SequenceRange{1, 2}));
    EXPECT_THAT(set.gapsIn({4, 6}), ElementsAre(SequenceRange{5, 6}));
    EXPECT_THAT(set.gapsIn({3, 4}), ElementsAre());
    for (int number = 1; number <= 10; ++number)
        EXPECT_EQ(set.contains(number), number == 3 || number == 4 || number == 8) << number;
}
