#include "sdk/webview/scheme_adapter.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

#include <limits>
#include <memory>

namespace zvowebview {

namespace {

/// Reads a handler's buffer in place, and owns it.
class Body : public QBuffer
{
public:
    Body(std::unique_ptr<char[]> bytes, int size, QObject* parent)
        : QBuffer(parent)
        , m_bytes(std::move(bytes))
    {
        setData(QByteArray::fromRawData(m_bytes.get(), size));
    }

private:
    const std::unique_ptr<char[]> m_bytes;
};

} // namespace

SchemeAdapter::SchemeAdapter(KxWebViewScheme scheme, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_scheme(std::move(scheme))
{
}

void SchemeAdapter::requestStarted(QWebEngineUrlRequestJob* job)
{
    // Without the slash that clientAPI.imageUrl() put in front of the path.
    const QString path = job->requestUrl().path(QUrl::FullyEncoded).mid(1);
    const QString url = m_scheme.name + "://" + path;
    if (!allowsOrigin(url, job->initiator()))
        return job->fail(QWebEngineUrlRequestJob::RequestDenied);

    if (const QUrl target = m_scheme.handler->redirectUrl(url); !target.isEmpty())
        return job->redirect(target);

    char* data = nullptr;
    qint64 size = 0;
    m_scheme.handler->getDataFromPath(url, &data, &size);
    std::unique_ptr<char[]> bytes(data);
    if (!bytes || size > std::numeric_limits<int>::max())
        return job->fail(QWebEngineUrlRequestJob::UrlNotFound);

    job->reply(m_scheme.handler->mimeType(url).toUtf8(),
               new Body(std::move(bytes), static_cast<int>(size), job));
}

bool SchemeAdapter::allowsOrigin(const QString& url, const QUrl& origin) const
{
    const QString allowed = m_scheme.handler->headers(url).value("Access-Control-Allow-Origin");
    return allowed == "*" || allowed == origin.toString();
}

} // namespace zvowebview
