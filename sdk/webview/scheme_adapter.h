#pragma once

#include "sdk/webview/scheme_handler.h"

#include <QWebEngineUrlSchemeHandler>

namespace zvowebview {

/// Puts the engine's requests for a custom scheme to its handler. Owned by the profile.
class SchemeAdapter : public QWebEngineUrlSchemeHandler
{
public:
    SchemeAdapter(KxWebViewScheme scheme, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    bool allowsOrigin(const QString& url, const QUrl& origin) const;

    const KxWebViewScheme m_scheme;
};

} // namespace zvowebview
