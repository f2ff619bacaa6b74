/*
 * Writes entries through the journal, lets it go out of scope and then reads its files back. The
 * tests check that an entry stays on one line whatever its text holds, and that the log's size
 * stays bounded.
 */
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

    // The older part goes first, so the joined text runs in order of time and ends with the newest
    // entry.
    const QByteArray log =
        readFile(host().path("relvane.log.old")) + readFile(host().path("relvane.log"));
    // Two files of about 1000 bytes each, with some room to spare.
    EXPECT_LT(log.size(), 2200);
    EXPECT_TRUE(log.contains(" info m 99\n"));
    EXPECT_THAT(log.toStdString(), EndsWith(" warning m one\\nforged\n"));
    EXPECT_THAT(readFile(host().path("usage.log")).toStdString(),
                EndsWith(" shown {\"page\":\"1\"}\n"));
}

TEST(Journal, WritesEachControlCharacterAsAnEscape)
{
    // Control characters become visible escapes, 0x9b among them, while other non-ASCII letters
    // stay. A backslash already in the text is not doubled, so the last case comes out unchanged.
    const std::pair<QString, QString> cases[] = {
        {"a\nb\r\nc", "a\\nb\\r\\nc"},
        {"\x1b]0;title\x07\x1b[2Jname", "\\x1b]0;title\\x07\\x1b[2Jname"},
        {QString("tab\tdel\x7f") + QChar(0x9b) + "c1", "tab\\tdel\\x7f\\x9bc1"},
        {"Größe \\x1b.txt", "Größe \\x1b.txt"},
    };
    {
        Host::Journal journal(host().path(""));
        for (const auto& [line, written] : cases)
            journal.write(KLogSink::Level::Info, "m", line);
    }

    const QStringList lines =
        QString::fromUtf8(readFile(host().path("relvane.log"))).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].section(" info m ", 1), cases[i].second);
}
