#pragma once

#include "sdk/webview/scheme_handler.h"

#include <QSet>

#include <mutex>

/// Serves local pictures to the main page, but only those whose address the module handed out.
/// Callable from any thread.
class KTransferImageSchemeHandler : public KxWebViewSchemeHandler
{
public:
    static constexpr char schemeName[] = "transferimg";

    static KTransferImageSchemeHandler& instance();

    /// The file need not exist yet.
    void allowPath(const QString& path);

    QString mimeType(const QString& url) override;
    void getDataFromPath(const QString& url, char** data, qint64* size) override;
    QUrl redirectUrl(const QString&) override { return {}; }
    QMap<QString, QString> headers(const QString& url) override;

private:
    bool isAllowed(const QString& cleanPath) const;

    mutable std::mutex m_mutex;
    QSet<QString> m_allowedPaths;
};
