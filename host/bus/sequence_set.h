#pragma once

#include <QByteArray>
#include <QList>

#include <map>

namespace Bus {

/// Sequence numbers from `first` to `last`, both included; empty when `last` is the lower one.
struct SequenceRange
{
    qint64 first = 1;
    qint64 last = 0;

    qint64 size() const { return isEmpty() ? 0 : last - first + 1; }
    bool isEmpty() const { return last < first; }
    SequenceRange within(SequenceRange bounds) const
    {
        return {std::max(first, bounds.first), std::min(last, bounds.last)};
    }

    bool operator==(const SequenceRange&) const = default;
};

/// A set of sequence numbers that stays small while they are mostly consecutive.
class SequenceSet
{
public:
    /// Reads the form "1-7,9-9", and skips what is not a range.
    static SequenceSet fromText(const QByteArray& text);
    QByteArray toText() const;

    /// False when the set held all of the range already.
    bool add(SequenceRange range);
    bool contains(qint64 number) const;

    /// The parts of the range that the set lacks, highest first.
    QList<SequenceRange> gapsIn(SequenceRange range) const;

private:
    std::map<qint64, qint64> m_runs; ///< First to last; no two of them touch.
};

} // namespace Bus
