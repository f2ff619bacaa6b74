#pragma once

#include "tests/support/recorder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <atomic>
#include <mutex>

namespace Testing {

/// The desktop's notification service, on the session bus of the test's own. What it is asked to
/// show is recorded; notifications are numbered from 1, and one that is replaced keeps its number.
class FakeNotifications : public QDBusVirtualObject
{
public:
    FakeNotifications();
    ~FakeNotifications() override;

    /// Sends a signal of the service, such as "ActionInvoked".
    void raise(const QString& signal, const QVariantList& arguments);

    /// Leaves each further Notify call unanswered until release().
    void hold();
    void release();

    /// The arguments of each Notify call, the second of which is the notification it replaces.
    Recorder<QVariantList> shown;
    Recorder<uint> closed;

private:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override;
    void answerNotify(const QDBusMessage& call);

    QDBusConnection m_bus;
    std::atomic<uint> m_lastId = 0;
    std::mutex m_mutex; ///< The bus may call on a thread of its own.
    bool m_holding = false;
    QList<QDBusMessage> m_held;
};

} // namespace Testing
