/*
 * Plays the far side of the soft bus over either transport. Requests from both end up in accept(),
 * which records them and runs the scripted handler; listeners are kept by operation for
 * sendNotice(). Everything said goes through a Responder, which counts it as undelivered until its
 * callback has run, and flush() waits on that count. m_mutex guards handlers and listeners and is
 * released before either is called.
 */
#include "tests/support/fake_bus.h"

#include "records/bus_ipc.h"
#include "sdk/runtime/json_helper.h"
#include "tests/support/fake_host.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QLibrary>

using namespace SoftBus;
using namespace SoftBus::Protocol::Internal;

void SoftBus::Protocol::Internal::PrintTo(const Operation& operation, std::ostream* out)
{
    *out << '(' << operation.type << ", " << operation.ability << ')';
}

namespace Testing {

namespace {

/// Broadcasts from the caller's event loop, so that nothing overtakes the answer to the call.
FakeCore::Line broadcastLine(const CloudCall& call)
{
    // The event repeats the method and operation text of the original call. The flag for the last
    // reply is ignored, since a broadcast has no task to close, and `after` runs only once the
    // broadcast has been handed over.
    return [call](int code, const std::string& json, bool, const std::function<void()>& after) {
        const Ipc::Event event{.method = call.args[Ipc::methodKey],
                               .code = code,
                               .content = json,
                               .operation = call.args[Ipc::operationKey].toStdString()};
        call.poster.post([event, after] {
            host().cloud.broadcast(event.toBroadcast());
            after();
        });
    };
}

} // namespace

void PrintTo(Transport transport, std::ostream* out)
{
    *out << (transport == Transport::Ipc ? "Ipc" : "Core");
}

QJsonObject BusRequest::json() const
{
    return JsonHelper::convertStringToQJson(body);
}

void BusRequest::progress(const QString& replyBody) const
{
    respond(Error::Success, {replyTaskId, operation, replyBody});
}

void BusRequest::reply(const QString& replyBody) const
{
    respond(Error::Success, {replyTaskId, operation, replyBody, true});
}

void BusRequest::fail(int code) const
{
    respond(code, {.taskId = replyTaskId, .operation = operation, .done = true});
}

FakeBus::FakeBus(Transport transport)
{
    if (transport == Transport::Ipc) {
        // m_attach stays null on this path, which is how the destructor and reconnect() recognise
        // IPC.
        host().cloud.handle(Ipc::cloudMethod, [this](const CloudCall& call) { onIpcCall(call); });
        return;
    }
    // Destroying a QLibrary does not unload the library, so the resolved function remains callable
    // after this constructor.
    QLibrary core(builtPath("testbin/fake_core/libzvosoftbuscore.so"));
    m_attach = reinterpret_cast<FakeCore::Attach*>(core.resolve(FakeCore::attachExport));
    if (!m_attach)
        qFatal("%s", qPrintable(core.errorString()));
    m_attach(this);
}

FakeBus::~FakeBus()
{
    if (m_attach)
        m_attach(nullptr);
    else
        host().cloud.handle(Ipc::cloudMethod, nullptr);
}

void FakeBus::handle(const Operation& operation, Handler handler)
{
    const std::lock_guard lock(m_mutex);
    m_handlers[operation] = std::move(handler);
}

void FakeBus::answer(const Operation& operation, const QString& body)
{
    handle(operation, [body](const BusRequest& request) { request.reply(body); });
}

void FakeBus::fail(const Operation& operation, int code)
{
    handle(operation, [code](const BusRequest& request) { request.fail(code); });
}

BusRequest FakeBus::next(const Operation& operation)
{
    // Counts what was handed out per operation: the first call waits for one request, the second
    // for two, even if both arrived long ago.
    const int index = m_taken[operation]++;
    EXPECT_TRUE(waitUntil([&] { return requestsOf(operation).size() > index; }))
        << "No further request " << testing::PrintToString(operation);
    // After a timeout this is a default request whose respond does nothing, so the test can carry
    // on to its end.
    return requestsOf(operation).value(index);
}

QList<BusRequest> FakeBus::requestsOf(const Operation& operation) const
{
    return requests.where(
        [&](const BusRequest& request) { return request.operation == operation; });
}

void FakeBus::notify(const Operation& operation, const QString& body, int channelType)
{
    sendNotice(Error::Success, {.operation = operation, .body = body, .channelType = channelType});
}

void FakeBus::notifyError(const Operation& operation, int code)
{
    sendNotice(code, {.operation = operation});
}

void FakeBus::sendNotice(int code, const CommunicationContent& notice)
{
    Responder listener;
    const auto isListenedTo = [&] {
        const std::lock_guard lock(m_mutex);
        // The lookup adds an empty responder for an unknown operation, hence the null check. The
        // copy lets the listener be called without the lock.
        listener = m_listeners[notice.operation];
        return listener != nullptr;
    };
    ASSERT_TRUE(isListenedTo() || waitUntil(isListenedTo))
        << "Nobody listens to " << testing::PrintToString(notice.operation);
    listener(code, notice);
}

void FakeBus::flush()
{
    // Delivered events can make the module send again, so the count is checked once more after
    // draining.
    do {
        ASSERT_TRUE(waitUntil([this] { return *m_undelivered == 0; }));
        drainEvents();
    } while (*m_undelivered > 0);
}

void FakeBus::reconnect()
{
    ASSERT_FALSE(m_attach) << "The core module has no link to lose";
    {
        const std::lock_guard lock(m_mutex);
        // Cleared before the signal, so that a following notify() waits for the module to listen
        // anew. The lock ends first because listening again takes it.
        m_listeners.clear();
    }
    emit host().cloud.drelEventObject()->SocketConnected();
}

void FakeBus::onSend(const std::string& content, FakeCore::Line line)
{
    accept(readRequest(content), std::move(line));
}

void FakeBus::onListen(const std::string& text, FakeCore::Line line)
{
    Operation operation;
    EXPECT_TRUE(operationFromJson(operation, text)) << text;
    const std::lock_guard lock(m_mutex);
    // Stored before it is recorded, so a test that sees the entry in `listens` can notify at once.
    m_listeners[operation] = responder(std::move(line));
    listens.add(operation);
}

void FakeBus::onIpcCall(const CloudCall& call)
{
    if (call.args[Ipc::methodKey] == Ipc::listenMethod) {
        call.reply();
        onListen(call.args[Ipc::operationKey].toStdString(), broadcastLine(call));
        return;
    }
    const BusRequest request = readRequest(call.args[Ipc::contentKey].toStdString());
    // The caller must know its task id before any answer arrives, so the call is replied to before
    // the handler can speak.
    call.reply({{Ipc::returnKey, QString::number(request.replyTaskId)}});
    accept(request, broadcastLine(call));
}

BusRequest FakeBus::readRequest(const std::string& content)
{
    BusRequest request;
    EXPECT_TRUE(communicationContentFromJson(request, content)) << content;
    // A request that names no task gets the next id, from 1001 on; one that names task 5 is
    // answered under 5.
    request.replyTaskId = request.taskId == noTaskId ? ++m_lastTaskId : request.taskId;
    return request;
}

void FakeBus::accept(BusRequest request, FakeCore::Line line)
{
    request.respond = responder(std::move(line));

    // Looked up first: a test that sees the request may go on to script the next one differently.
    std::unique_lock lock(m_mutex);
    const Handler handler = m_handlers[request.operation];
    // Released before the handler runs, because a handler may itself script operations, which
    // takes the same lock.
    lock.unlock();

    // Held up from before the request is visible until the handler returns, so flush() cannot see
    // 0 between the two. A request that is kept for a later answer no longer counts.
    ++*m_undelivered;
    requests.add(request);
    if (handler)
        handler(request);
    --*m_undelivered;
}

FakeBus::Responder FakeBus::responder(FakeCore::Line line) const
{
    // The callback shares ownership of the counter, so it can still count down after the bus is
    // gone.
    return [line = std::move(line),
            undelivered = m_undelivered](int code, const CommunicationContent& content) {
        ++*undelivered;
        line(code, communicationContentToJson(content), content.done,
             [undelivered] { --*undelivered; });
    };
}

} // namespace Testing
