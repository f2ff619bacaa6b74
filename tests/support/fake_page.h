#pragma once

#include "sdk/webview/js_object.h"

#include <QHash>
#include <QJsonObject>

#include <optional>

class KxWebViewSchemeHandler;

namespace Testing {

/// Plays a page without a browser: calls page methods, and records their replies and the events.
///
///     FakePage page;
///     page.add("relvane", new KRelvaneJsHandle(page.root(), page.root(), nullptr));
///     EXPECT_EQ(page.call("relvane", "isFolder", {{"path", "/"}})["result"], true);
class FakePage : public QObject
{
public:
    struct Event
    {
        QString name;
        QString payload;
    };

    /// With a bare root object of its own.
    FakePage();
    /// Listens in on a root object that someone else owns.
    explicit FakePage(KxWebViewAsynJSObject* root);

    KxWebViewAsynJSObject* root() const { return m_root; }

    template<typename Handler>
    Handler* add(const QString& name, Handler* handler)
    {
        m_root->setHandler(name, handler);
        return handler;
    }

    /// Makes a call and waits for its first reply; the test fails if none comes.
    QJsonObject call(const QString& handler, const QString& method, const QJsonObject& args = {});

    /// Makes a call and returns its id; the test fails if there is no such page method.
    QString start(const QString& handler, const QString& method, const QJsonObject& args = {});
    QList<QJsonObject> replies(const QString& callId) const { return m_replies.value(callId); }

    /// The payloads of the events of that name so far, oldest first.
    QList<QJsonObject> eventsOf(const QString& name) const;
    QStringList eventNames() const;

    /// Waits until `count` events of that name have come, and returns the payload of the last of
    /// those; the test fails if they do not come.
    QJsonObject waitForEvent(const QString& name, int count = 1) const;

    QList<Event> events;

private:
    QPointer<KxWebViewAsynJSObject> m_root;
    QHash<QString, QList<QJsonObject>> m_replies;
};

/// What the scheme's handler gives a page for the address; nothing when it serves nothing.
std::optional<QByteArray> fetch(KxWebViewSchemeHandler& handler, const QString& url);

} // namespace Testing
