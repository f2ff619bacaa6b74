#pragma once

#include <QString>

class KxWebViewContainer;

/// The cookies by which the suite's web services know the user. A null container is left alone.
namespace KUtils {

/// Sets both cookies for each service; after a logout the login cookie is empty.
void setWebCookies(KxWebViewContainer* container);

void setSessionCookie(KxWebViewContainer* container, const QString& url, const QByteArray& value);
void setUserAgentCookie(KxWebViewContainer* container, const QString& url, const QByteArray& value);

} // namespace KUtils
