#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

/// Serves the addresses of a custom scheme. Each is given as the page's handlers wrote it:
/// "scheme://" and a percent-encoded path. May be called from any thread.
class KxWebViewSchemeHandler
{
public:
    virtual ~KxWebViewSchemeHandler() = default;

    virtual QString mimeType(const QString& url) = 0;

    /// Hands out a buffer made with new[], which the caller deletes. Leaves both outputs as they
    /// are when it has nothing for the address.
    virtual void getDataFromPath(const QString& url, char** data, qint64* size) = 0;

    /// Where the request goes instead; empty to serve it here.
    virtual QUrl redirectUrl(const QString& url) = 0;

    /// Of the response headers, the engine heeds "Access-Control-Allow-Origin" only.
    virtual QMap<QString, QString> headers(const QString& url) = 0;
};

/// A custom scheme and its handler, which must outlive the container.
struct KxWebViewScheme
{
    QString name;
    KxWebViewSchemeHandler* handler = nullptr;
};
