#pragma once

#include "records/enums.h"
#include "sdk/app/named_flags.h"
#include "sdk/os/named_mutex.h"
#include "tests/support/fake_bus.h"
#include "tests/support/fake_page.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"
#include "ui/main_panel/page_handler.h"

namespace Testing {

using KRelvane::Msg::KMsg;

/// The test fails if the text is not a JSON object.
QJsonObject json(const char* text);

/// While it lives, the host reports the network as offline.
struct Offline
{
    zvort::os::NamedMutex flag{zvort::flags::networkOffline};
};

/// The main page's handler, without a panel, on top of the real manager, store and engine.
struct HandlerTest : testing::Test
{
    static constexpr qint64 featureConfig = 2047;

    QJsonObject call(const QString& method, const QJsonObject& args = {});

    void store(const KMsg& msg);
    /// After every write that was posted so far; of type Invalid when there is no such message.
    KMsg stored(qint64 msgId) const;
    KMsg stored(const QJsonValue& msgId) const { return stored(msgId.toString().toLongLong()); }

    /// The transfer data inside a request to send a message.
    static QJsonObject bodyOf(const QJsonValue& request);
    static QString ack(int code, int clientId = 0);

    const QJsonObject yes{{"result", true}};
    const QJsonObject no{{"result", false}};

    FakeBus bus;
    RunningManager manager;
    FakePage page;
    KRelvaneJsHandle* handler =
        page.add("relvane", new KRelvaneJsHandle(page.root(), page.root(), nullptr));
};

} // namespace Testing
