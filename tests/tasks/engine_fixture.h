#pragma once

#include "tasks/transfer_task.h"
#include "tests/support/fake_bus.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"

namespace Testing {

/// The states of one of the engine's signals.
class States
{
public:
    void add(const QVariantMap& state) { m_states.add(state); }
    void clear() { m_states.clear(); }

    /// As JSON, which tells texts from numbers and prints well.
    QJsonArray all() const;
    QJsonObject last() const;
    /// The value of that key in each state that has it.
    QJsonArray each(const QString& key) const;
    int size() const { return m_states.size(); }

private:
    Recorder<QVariantMap> m_states;
};

/// The real engine, task operation and store, with a scripted soft bus on the far side.
class EngineFixture : public testing::Test
{
protected:
    explicit EngineFixture(Transport transport = Transport::Ipc);

    /// A report of a 200-byte file, with further members that win over the usual ones.
    static QString report(const QString& members);
    static QJsonArray jsonArray(const QString& text);
    static QJsonObject jsonObject(const QString& text);

    /// Ends the module and starts it again on the same store and settings: all that the engine
    /// kept in memory is gone.
    void restart();

    /// Runs the work on the task thread, after all that is queued there.
    void onTaskThread(const std::function<void()>& work);
    /// Returns when the engine has dealt with all that it was asked and told so far.
    void settle();

    /// Message 1, about a 200-byte "a.txt" that exists.
    Msg::KMsg fileMsg(KMsgType type);
    /// Sends a new message's file and returns the request.
    BusRequest send(const Msg::KMsg& msg);
    /// Answers with a report of the request's own task, and settles.
    void tell(const BusRequest& request, const QString& members);
    void setChannelCount(int count, const QString& msgId = "1");

    void store(const Msg::KMsg& msg);
    Msg::KMsg stored(qint64 msgId = 1);
    /// All but the deleted ones.
    QList<Msg::KMsg> storedMsgs();
    bool hasRecord(const QString& msgId = "1");

    States uploads;
    States downloads;
    States channelStates;
    States allFailed;
    States nearFieldCounts;
    States spaceFull;
    States overSizeLimit;
    Recorder<Msg::KMsg> announced;

    FakeBus bus;
    FakeDesktop desktop;
    RunningManager manager;
    KTransferTask& engine = *KRelvaneMgr::transferTask();

private:
    void watchEngine();
};

} // namespace Testing
