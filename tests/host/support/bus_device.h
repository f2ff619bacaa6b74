#pragma once

#include "host/bus/core.h"
#include "records/operations.h"
#include "tests/host/support/test_server.h"
#include "tests/support/recorder.h"

#include <QJsonObject>

namespace Testing {

/// A reply or a notice, as a client of the core gets it.
struct Answer : CommunicationContent
{
    int code = 0;

    QJsonObject json() const;
};

/// What a request or a listener has been told so far.
class Answers : public Recorder<Answer>
{
public:
    /// Waits for the first answer that matches; without one the test fails.
    Answer waitFor(const std::function<bool(const Answer&)>& matches) const;
    /// Waits for the answer of that index.
    Answer at(int index) const;
};

/// A running core, spoken to in texts as the module does. Its name is its device id too, and its
/// folders lie under that name in the test's home.
class BusDevice
{
public:
    static Bus::Settings settings(const Bus::ServerAddress& server, const QString& name);

    /// Waits until the device is online.
    BusDevice(const TestServer& server, const QString& name);
    /// Does not connect until `core().start()` is called.
    explicit BusDevice(const Bus::Settings& settings);

    Bus::Core& core() { return m_core; }

    std::shared_ptr<Answers> send(Operation operation, const QString& body = {},
                                  qint64 taskId = -1);
    /// Waits for the first answer.
    Answer ask(Operation operation, const QString& body = {}, qint64 taskId = -1);
    std::shared_ptr<Answers> listen(Operation operation);

    /// Waits until this device sees the other one as online, or as not.
    [[nodiscard]] bool waitToSee(const QString& deviceId, bool online = true);

private:
    Bus::Core m_core;
};

} // namespace Testing
