#pragma once

#include "records/json_record.h"
#include "records/operations.h"
#include "tests/support/fake_core.h"
#include "tests/support/recorder.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

namespace SoftBus::Protocol::Internal {
void PrintTo(const Operation& operation, std::ostream* out);
}

namespace Testing {

struct CloudCall;

enum class Transport { Ipc, Core };
void PrintTo(Transport transport, std::ostream* out);

/// One request that reached the bus. It can be answered at any time, from any thread.
struct BusRequest : CommunicationContent
{
    /// The task id of its replies: its own, or a fresh one when it named none.
    qint64 replyTaskId = 0;

    QJsonObject json() const;

    template<typename Record>
    Record as() const
    {
        Record record;
        EXPECT_TRUE(JsonBinding::loadQString(record, body)) << body.toStdString();
        return record;
    }

    /// A reply that leaves the task open.
    void progress(const QString& replyBody) const;
    /// The last reply.
    void reply(const QString& replyBody = {}) const;
    void fail(int code) const;

    std::function<void(int code, const CommunicationContent&)> respond = [](int, const auto&) {};
};

/// The far side of the soft bus. It records every request and leaves it unanswered, unless the test
/// has scripted its operation. What it says arrives later, and in the order in which it was said.
///
/// The proxy chooses its transport once, so the bus has to exist before the proxy's first use.
class FakeBus final : private FakeCore::FarSide
{
public:
    using Handler = std::function<void(const BusRequest&)>;

    explicit FakeBus(Transport transport = Transport::Ipc);
    ~FakeBus();

    /// Scripts every further request of the operation. A handler runs on the sender's thread.
    void handle(const Operation& operation, Handler handler);
    void answer(const Operation& operation, const QString& body);
    void fail(const Operation& operation, int code);
    void hang(const Operation& operation) { handle(operation, nullptr); }

    /// Waits for the operation's oldest request that this has not returned yet.
    BusRequest next(const Operation& operation);
    QList<BusRequest> requestsOf(const Operation& operation) const;

    /// Waits until the operation is listened to, then sends a notice.
    void notify(const Operation& operation, const QString& body, int channelType = 0);
    void notifyError(const Operation& operation, int code);

    /// Waits until all that was said has reached its callback, and delivers what those callbacks
    /// posted to this thread.
    void flush();

    /// Forgets the listeners and tells the module that the link is back. IPC only.
    void reconnect();

    Recorder<BusRequest> requests;
    Recorder<Operation> listens;

private:
    using Responder = decltype(BusRequest::respond);

    void onSend(const std::string& content, FakeCore::Line line) override;
    void onListen(const std::string& operation, FakeCore::Line line) override;
    void onIpcCall(const CloudCall& call);

    BusRequest readRequest(const std::string& content);
    void accept(BusRequest request, FakeCore::Line line);
    Responder responder(FakeCore::Line line) const;
    void sendNotice(int code, const CommunicationContent& notice);

    FakeCore::Attach* m_attach = nullptr;
    std::atomic<qint64> m_lastTaskId = 1000;
    const std::shared_ptr<std::atomic<int>> m_undelivered = std::make_shared<std::atomic<int>>(0);
    std::map<Operation, int> m_taken;

    std::mutex m_mutex;
    std::map<Operation, Handler> m_handlers;
    std::map<Operation, Responder> m_listeners;
};

/// A fixture whose TEST_P cases run once over each transport; see RUN_OVER_BOTH_TRANSPORTS.
struct BusTest : testing::TestWithParam<Transport>
{
    FakeBus bus{GetParam()};
};

#define RUN_OVER_BOTH_TRANSPORTS(Fixture)                                                          \
    INSTANTIATE_TEST_SUITE_P(, Fixture, testing::Values(Transport::Ipc, Transport::Core),          \
                             testing::PrintToStringParamName())

} // namespace Testing
