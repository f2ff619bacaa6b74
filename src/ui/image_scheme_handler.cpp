#include "ui/image_scheme_handler.h"

#include "manager/relvane_manager.h"
#include "ui/mime_types.h"
#include "utils/log.h"

#include <QDir>

#include <memory>

namespace {

/// Empty for an address of another scheme.
QString pathOf(const QString& url)
{
    const QString prefix = QString(KTransferImageSchemeHandler::schemeName) + "://";
    const QString decoded = QUrl::fromPercentEncoding(url.toUtf8());
    return decoded.startsWith(prefix) ? decoded.mid(prefix.size()) : QString();
}

QString cleaned(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

KTransferImageSchemeHandler& KTransferImageSchemeHandler::instance()
{
    static KTransferImageSchemeHandler handler;
    return handler;
}

void KTransferImageSchemeHandler::allowPath(const QString& path)
{
    if (path.isEmpty())
        return;
    const std::lock_guard lock(m_mutex);
    m_allowedPaths.insert(cleaned(path));
}

bool KTransferImageSchemeHandler::isAllowed(const QString& cleanPath) const
{
    const std::lock_guard lock(m_mutex);
    return m_allowedPaths.contains(cleanPath);
}

QString KTransferImageSchemeHandler::mimeType(const QString& url)
{
    return mimeTypeOfSuffix(QFileInfo(pathOf(url)).suffix().toLower());
}

void KTransferImageSchemeHandler::getDataFromPath(const QString& url, char** data, qint64* size)
{
    // The cleaned path is also the one to open: behind a link, ".." would lead somewhere else.
    const QString path = cleaned(pathOf(url));
    QFile file(path);
    if (!data || !size || !isAllowed(path) || !QFileInfo(path).isFile()
        || !file.open(QIODevice::ReadOnly))
        return;

    const qint64 capacity = file.size();
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[capacity]);
    const qint64 count = bytes ? file.read(bytes.get(), capacity) : -1;
    if (count < 0)
        return;
    *data = bytes.release();
    *size = count;

    KUtils::logInfo(QString("load img path:%1").arg(path));
    if (KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
        statistics->addRecentImage(QFileInfo(path).fileName(), count);
}

QMap<QString, QString> KTransferImageSchemeHandler::headers(const QString&)
{
    static const QMap<QString, QString> headers{{"Access-Control-Allow-Origin", "*"}};
    return headers;
}
