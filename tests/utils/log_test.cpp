#include "utils/log.h"

#include "tests/support/testing.h"

using namespace Testing;

namespace Outer {
struct KWriter
{
    static QList<int> write(const std::function<void(int)>&)
    {
        KUtils::logInfo("plain");
        [] { KUtils::logWarning("nested"); }();
        return {};
    }
};
} // namespace Outer

TEST(Log, LineIsTagAndMessageWithPlaceholdersLeftAlone)
{
    KUtils::logInfo("100%1 of %2", "Tag%2");
    Outer::KWriter::write({});

    const auto lines = host().log.lines.all();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].module, "zvorelvane");
    EXPECT_EQ(lines[0].text, "Tag%2: 100%1 of %2");
    EXPECT_EQ(lines[1].text, "KWriter::write: plain");
    EXPECT_EQ(lines[2].text, "KWriter::write: nested");
    EXPECT_EQ(lines[2].level, KLogSink::Level::Warning);
}
