/*
 * Gives tests a core that runs in the test's own process, together with recorders for what it
 * answers. A request goes as JSON text to the core's dispatcher, whose callback parses each reply
 * into an Answer and adds it to an Answers object. The test holds that object too and polls it
 * with waitUntil. A wait that runs out marks the test as failed but does not stop it, so the calls
 * then return an empty Answer.
 */
#include "tests/host/support/bus_device.h"

#include "host/bus/device_directory.h"
#include "sdk/runtime/json_helper.h"
#include "tests/support/testing.h"

namespace Testing {

namespace {

// The callback holds its own share of the recorder, so a reply may still arrive after the test has
// dropped its handle.
RawReplyCallback recordInto(const std::shared_ptr<Answers>& answers)
{
    return [answers](int code, const std::string& text) {
        Answer answer;
        EXPECT_TRUE(communicationContentFromJson(answer, text)) << text;
        // The code comes beside the text, so it is set after the parse has filled the other
        // fields.
        answer.code = code;
        answers->add(answer);
        return CobLifeState::Alive;
    };
}

} // namespace

QJsonObject Answer::json() const
{
    return JsonHelper::convertStringToQJson(body);
}

Answer Answers::waitFor(const std::function<bool(const Answer&)>& matches) const
{
    EXPECT_TRUE(waitUntil([&] { return !where(matches).isEmpty(); })) << "no such answer came";
    return where(matches).value(0);
}

Answer Answers::at(int index) const
{
    // Index 0 needs a size of at least 1. If the wait runs out, value() below gives a default
    // Answer instead of reading past the end.
    EXPECT_TRUE(waitUntil([&] { return size() > index; })) << "answer " << index << " never came";
    return all().value(index);
}

Bus::Settings BusDevice::settings(const Bus::ServerAddress& server, const QString& name)
{
    return {.userId = "u1",
            .deviceId = name,
            .deviceName = name,
            .server = server,
            .localServerDir = host().path("server"),
            .stateDir = host().path(name + "/state"),
            .downloadDir = host().path(name + "/downloads"),
            .cloudDir = host().path(name + "/cloud"),
            .thumbnailDir = host().path(name + "/thumbnails")};
}

BusDevice::BusDevice(const TestServer& server, const QString& name)
    : BusDevice(settings(server.address(), name))
{
    // The device waits to find itself in its own directory, which works because settings() makes
    // the name its device id.
    m_core.start();
    // The answer comes once the services have joined, as it is queued behind that.
    EXPECT_TRUE(waitToSee(name));
    ask(Operations::QueryOnline);
}

BusDevice::BusDevice(const Bus::Settings& settings)
    : m_core(settings)
{
}

std::shared_ptr<Answers> BusDevice::send(Operation operation, const QString& body, qint64 taskId)
{
    auto answers = std::make_shared<Answers>();
    // The recorder is returned at once, perhaps still empty; several replies to one request gather
    // in it in order of arrival.
    m_core.dispatcher().send(communicationContentToJson(CommunicationContent{
                                 .taskId = taskId, .operation = operation, .body = body}),
                             recordInto(answers));
    return answers;
}

Answer BusDevice::ask(Operation operation, const QString& body, qint64 taskId)
{
    return send(operation, body, taskId)->at(0);
}

std::shared_ptr<Answers> BusDevice::listen(Operation operation)
{
    auto answers = std::make_shared<Answers>();
    m_core.dispatcher().listen(operationToJson(operation), recordInto(answers));
    return answers;
}

bool BusDevice::waitToSee(const QString& deviceId, bool online)
{
    return waitUntil([&] {
        // A device that the directory does not know counts neither as online nor as offline, so
        // waiting for false also needs an entry for it.
        const auto device = m_core.devices().find(deviceId);
        return device && Bus::isOnline(*device) == online;
    });
}

} // namespace Testing
