#pragma once

#include <QHash>
#include <QJsonObject>
#include <QWebSocket>

namespace Testing {

/// Runs scripts in a page of another process, through the web engine's debugging port.
class PageDriver
{
public:
    PageDriver();

    /// Waits for a page whose address ends so; false when none appears.
    [[nodiscard]] bool attach(const QString& debugAddress, const QString& urlEnding);
    bool isAttached() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    /// The expression's value, or what its promise resolves to. Undefined when it throws, which
    /// fails the test, and when the page goes away first.
    QJsonValue evaluate(const QString& expression);

    /// Waits until the expression is truthy.
    [[nodiscard]] bool waitFor(const QString& expression);

private:
    QHash<int, QJsonObject> m_replies;
    int m_lastId = 0;
    QWebSocket m_socket;
};

/// The text as a JavaScript literal.
QString jsLiteral(const QString& text);

} // namespace Testing
