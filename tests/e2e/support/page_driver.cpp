/*
 * Speaks the web engine's debugging protocol to run JavaScript in a page and bring back the
 * result. attach() asks the debugging address over HTTP for its list of pages, picks one by the
 * end of its address and opens that page's web socket. evaluate() then sends numbered requests,
 * and the socket's handler files each answer under its number until it is fetched. waitFor()
 * repeats evaluate(), so both need a successful attach() first.
 */
#include "tests/e2e/support/page_driver.h"

#include "tests/support/wait.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace Testing {

namespace {

/// Several web engines that start at once, under the sanitizers, take their time.
constexpr auto patience = 60s;

QUrl findPage(const QString& debugAddress, const QString& urlEnding)
{
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl("http://" + debugAddress + "/json")));
    // An empty address stands for no answer as well as for no such page; attach() takes either as
    // a reason to ask again.
    if (!waitUntil([&] { return reply->isFinished(); }))
        return {};
    for (const QJsonValue page : QJsonDocument::fromJson(reply->readAll()).array()) {
        if (page["url"].toString().endsWith(urlEnding))
            return page["webSocketDebuggerUrl"].toString();
    }
    return {};
}

/// Waits without asking so often that the page has no time for anything else.
bool poll(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(patience);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // A condition that never holds turns the wait into a pause of 20 ms.
        std::ignore = waitUntil([] { return false; }, 20ms);
    }
    return true;
}

} // namespace

PageDriver::PageDriver()
{
    m_socket.setProxy(QNetworkProxy::NoProxy);
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        // A message without an id lands under 0, which no request uses, as their numbers start at
        // 1.
        m_replies.insert(message["id"].toInt(), message["result"].toObject());
    });
}

bool PageDriver::attach(const QString& debugAddress, const QString& urlEnding)
{
    // Drops the connection to an earlier page, so that isAttached() can only become true for the
    // new one.
    m_socket.abort();
    QUrl page;
    if (!poll([&] { return !(page = findPage(debugAddress, urlEnding)).isEmpty(); }))
        return false;
    m_socket.open(page);
    return waitUntil([this] { return isAttached(); }, patience);
}

QJsonValue PageDriver::evaluate(const QString& expression)
{
    const int id = ++m_lastId;
    const QJsonObject params{
        {"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}};
    const QJsonObject request{{"id", id}, {"method", "Runtime.evaluate"}, {"params", params}};
    m_socket.sendTextMessage(QJsonDocument(request).toJson());
    // A lost connection ends the wait without a failure; the empty reply below then gives
    // Undefined. Only silence on a live connection fails here.
    EXPECT_TRUE(waitUntil([&] { return m_replies.contains(id) || !isAttached(); }, patience))
        << "no answer to " << qPrintable(expression);

    const QJsonObject reply = m_replies.take(id);
    EXPECT_FALSE(reply.contains("exceptionDetails"))
        << qPrintable(expression) << ": " << qPrintable(reply["result"]["description"].toString());
    return reply["result"]["value"];
}

bool PageDriver::waitFor(const QString& expression)
{
    bool holds = false;
    poll([&] {
        // Turns objects such as page elements into a plain true. A promise would count as true at
        // once, so the expression has to give its value directly.
        holds = evaluate("Boolean(" + expression + ")").toBool();
        return holds || !isAttached();
    });
    return holds;
}

QString jsLiteral(const QString& text)
{
    // JSON only needs its brackets taken off: ["it's"] becomes "it's", with the quotes kept and
    // special characters escaped.
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

} // namespace Testing
