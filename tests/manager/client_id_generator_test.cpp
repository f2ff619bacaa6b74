/*
 * Checks the exact ids made from given keys, and that two threads sharing one generator get no id
 * twice.
 */
#include "manager/client_id_generator.h"

#include "tests/support/testing.h"

#include <set>
#include <thread>

TEST(ClientIds, AreTheScaledKeyPlusACounter)
{
    // Keys from 0 to 4294967295 are scaled by 10^7, others by 10^4, so 1700000000 and
    // 1700000000000 both come to 17 * 10^15 and share a counter. It starts at 1 for a new scaled
    // key.
    const std::pair<qint64, qint64> keysAndIds[] = {
        {0, 1},
        {0, 2},
        {4'294'967'295, 42'949'672'950'000'001},
        {4'294'967'296, 42'949'672'960'001},
        {-1, -9'999},
        {std::numeric_limits<qint64>::max(), -9'998}, // Wraps around onto the key before it.
        // One instant, in seconds and in milliseconds.
        {1'700'000'000, 17'000'000'000'000'001},
        {1'700'000'000'000, 17'000'000'000'000'002},
        {1'700'000'000, 17'000'000'000'000'003},
    };
    ClientIdGenerator generator;
    for (const auto& [key, id] : keysAndIds)
        EXPECT_EQ(generator.makeClientId(key), id) << "key " << key;
}

TEST(ClientIds, StayDistinctAcrossThreads)
{
    constexpr int perThread = 20'000;
    ClientIdGenerator generator;
    std::set<qint64> first;
    std::set<qint64> second;
    const auto fill = [&](std::set<qint64>* ids) {
        // Both threads walk through the same 200 keys, 100 calls on each.
        for (int i = 0; i < perThread; ++i)
            ids->insert(generator.makeClientId(1'700'000'000 + i / 100));
    };

    std::thread other(fill, &second);
    fill(&first);
    other.join();

    // merge() leaves duplicates behind in second, so a shared id would make the total fall short.
    first.merge(second);
    EXPECT_EQ(first.size(), 2 * perThread);
}
