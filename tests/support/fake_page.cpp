#include "tests/support/fake_page.h"

#include "sdk/runtime/json_helper.h"
#include "sdk/webview/scheme_handler.h"
#include "tests/support/wait.h"

#include <QUuid>

#include <memory>

#include <gtest/gtest.h>

namespace Testing {

FakePage::FakePage()
    : FakePage(new KxWebViewAsynJSObject)
{
    m_root->setParent(this);
}

FakePage::FakePage(KxWebViewAsynJSObject* root)
    : m_root(root)
{
    root->initHandlers();
    connect(root, &KxWebViewAsynJSObject::resultPublished, this,
            [this](const QString& callId, const QString& text) {
                m_replies[callId].append(JsonHelper::convertStringToQJson(text));
            });
    connect(root->eventHandler(), &KxJSApiEventHandler::eventRaised, this,
            [this](const QString& name, const QString& text) {
                events.append({name, text});
            });
}

QJsonObject FakePage::call(const QString& handler, const QString& method, const QJsonObject& args)
{
    const QString callId = start(handler, method, args);
    if (callId.isEmpty())
        return {};
    EXPECT_TRUE(waitUntil([&] { return m_replies.contains(callId); }))
        << "No reply to " << method.toStdString();
    return replies(callId).value(0);
}

QString FakePage::start(const QString& handler, const QString& method, const QJsonObject& args)
{
    QString callId = QUuid::createUuid().toString();
    if (m_root && m_root->invoke(callId, handler, method, args.toVariantMap()))
        return callId;
    ADD_FAILURE() << "No page method " << method.toStdString() << " in " << handler.toStdString();
    return {};
}

QList<QJsonObject> FakePage::eventsOf(const QString& name) const
{
    QList<QJsonObject> payloads;
    for (const Event& event : events) {
        if (event.name == name)
            payloads.append(JsonHelper::convertStringToQJson(event.payload));
    }
    return payloads;
}

QStringList FakePage::eventNames() const
{
    QStringList names;
    for (const Event& event : events)
        names.append(event.name);
    return names;
}

QJsonObject FakePage::waitForEvent(const QString& name, int count) const
{
    EXPECT_TRUE(waitUntil([&] { return eventsOf(name).size() >= count; }))
        << "No event " << name.toStdString();
    return eventsOf(name).value(count - 1);
}

std::optional<QByteArray> fetch(KxWebViewSchemeHandler& handler, const QString& url)
{
    char* data = nullptr;
    qint64 size = -1;
    handler.getDataFromPath(url, &data, &size);
    const std::unique_ptr<char[]> bytes(data);
    return bytes ? std::optional(QByteArray(data, static_cast<int>(size))) : std::nullopt;
}

} // namespace Testing
