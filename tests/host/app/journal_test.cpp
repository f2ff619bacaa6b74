#include "host/app/journal.h"

#include "tests/support/testing.h"

using namespace Testing;
using testing::EndsWith;

TEST(Journal, KeepsOneLineAnEntryAndABoundedSize)
{
    {
        Host::Journal journal(host().path(""), 1000);
        for (int line = 0; line < 100; ++line)
            journal.write(KLogSink::Level::Info, "m", QString::number(line));
        journal.write(KLogSink::Level::Warning, "m", "one\nforged");
        journal.postGeneralEvent("shown", {{"page", "1"}}, 0, 0, 1);
    }

    const QByteArray log =
        readFile(host().path("relvane.log.old")) + readFile(host().path("relvane.log"));
    EXPECT_LT(log.size(), 2200);
    EXPECT_TRUE(log.contains(" info m 99\n"));
    EXPECT_THAT(log.toStdString(), EndsWith(" warning m one\\nforged\n"));
    EXPECT_THAT(readFile(host().path("usage.log")).toStdString(),
                EndsWith(" shown {\"page\":\"1\"}\n"));
}
