#pragma once

#include "tests/support/fake_bus.h"

#include <QMap>

namespace Testing {

/// The cloud's numbered queue of the user's messages, which answers pulls on the bus. Message N
/// comes from the device "phone" and has the text "N".
class CloudQueue
{
public:
    struct Entry
    {
        bool hidden = false;
        bool readable = true;
    };

    explicit CloudQueue(FakeBus& bus);

    /// Adds messages until the newest has that number.
    void growTo(qint64 seq);
    /// Answers pulls again, after the test has scripted them otherwise.
    void serve();

    /// The reply to a pull request.
    QString replyTo(const BusRequest& request) const;
    /// Each pull so far, as "min..max/limit".
    QStringList pulls() const;

    /// The cloud broadcast that announces the message.
    QString broadcastOf(qint64 seq) const;
    /// The soft-bus notice that the queue has reached that number.
    void notifyMaxSeq(qint64 seq);

    qint64 milliTimeOf(qint64 seq) const { return m_firstMilliTime + seq * 300; }
    static quint64 clientIdOf(qint64 seq) { return 9000 + seq; }

    QMap<qint64, Entry> entries;

private:
    QString contentOf(qint64 seq) const;

    FakeBus& m_bus;
    const qint64 m_firstMilliTime;
};

} // namespace Testing
