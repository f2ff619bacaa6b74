#include "sdk/runtime/url.h"

#include <QUrl>

QString zvolite::getDomainFromUrl(const QString& url)
{
    return QUrl(url).host();
}
