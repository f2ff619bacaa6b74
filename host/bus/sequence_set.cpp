#include "host/bus/sequence_set.h"

#include <QByteArrayList>

#include <limits>

namespace Bus {

SequenceSet SequenceSet::fromText(const QByteArray& text)
{
    constexpr SequenceRange plausible{1, std::numeric_limits<qint64>::max() - 1};
    SequenceSet set;
    for (const QByteArray& run : text.split(',')) {
        if (const QByteArrayList ends = run.split('-'); ends.size() == 2)
            set.add(SequenceRange{ends[0].toLongLong(), ends[1].toLongLong()}.within(plausible));
    }
    return set;
}

QByteArray SequenceSet::toText() const
{
    QByteArrayList runs;
    for (const auto& [first, last] : m_runs)
        runs.append(QByteArray::number(first) + '-' + QByteArray::number(last));
    return runs.join(',');
}

bool SequenceSet::add(SequenceRange range)
{
    if (gapsIn(range).isEmpty())
        return false;
    for (auto run = m_runs.begin(); run != m_runs.end();) {
        if (run->first > range.last + 1 || run->second + 1 < range.first) {
            ++run;
            continue;
        }
        range = {std::min(range.first, run->first), std::max(range.last, run->second)};
        run = m_runs.erase(run);
    }
    m_runs[range.first] = range.last;
    return true;
}

bool SequenceSet::contains(qint64 number) const
{
    const auto above = m_runs.upper_bound(number);
    return above != m_runs.begin() && std::prev(above)->second >= number;
}

QList<SequenceRange> SequenceSet::gapsIn(SequenceRange range) const
{
    QList<SequenceRange> gaps;
    for (const auto& [first, last] : m_runs) {
        if (const SequenceRange below = range.within({range.first, first - 1}); !below.isEmpty())
            gaps.prepend(below);
        range.first = std::max(range.first, last + 1);
    }
    if (!range.isEmpty())
        gaps.prepend(range);
    return gaps;
}

} // namespace Bus
