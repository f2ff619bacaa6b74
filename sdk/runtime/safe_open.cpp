#include "sdk/runtime/safe_open.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace zvort::ksafe {

namespace {

bool hasRunnableSuffix(const QFileInfo& file)
{
    static const QStringList suffixes{
        "apk",     "appimage",   "bash", "bat",  "cmd",  "com", "deb", "desktop", "exe",
        "flatpak", "flatpakref", "jar",  "jnlp", "lnk",  "msi", "pl",  "ps1",     "py",
        "rpm",     "run",        "scr",  "sh",   "snap", "url", "vbs"};
    return suffixes.contains(file.suffix(), Qt::CaseInsensitive);
}

/// The desktop looks into a file whose name tells it nothing, so a harmless name is not enough.
/// Some desktops run Windows programs too, and readers of desktop entries skip a byte-order mark.
bool hasRunnableContent(QFile& file)
{
    constexpr int sniffedBytes = 4096;
    constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
    QByteArray head = file.peek(sniffedBytes);
    if (head.startsWith(byteOrderMark))
        head.remove(0, qstrlen(byteOrderMark));
    return head.startsWith("\177ELF") || head.startsWith("MZ") || head.startsWith("#!")
           || head.startsWith("[Desktop Entry]") || head.contains("\n[Desktop Entry]");
}

/// On some file systems every file is marked executable, so the mark alone does not condemn a
/// picture or a document.
bool isMarkedAsProgram(const QFileInfo& file)
{
    if (!file.isExecutable())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    return type.isDefault() || type.inherits("text/plain");
}

void openFolderOf(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder.filePath()));
}

void selectInFileManager(const QString& path)
{
    const QString service = "org.freedesktop.FileManager1";
    auto request = QDBusMessage::createMethodCall(service, "/org/freedesktop/FileManager1", service,
                                                  "ShowItems");
    request << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();

    const QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(request);
    if (call.isError()) {
        openFolderOf(path);
        return;
    }

    auto* watcher = new QDBusPendingCallWatcher(call, QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, path] {
        if (watcher->isError())
            openFolderOf(path);
        watcher->deleteLater();
    });
}

} // namespace

bool KProcess::checkLocalFileSafe(const QString& path)
{
    const QFileInfo info(path);
    QFile file(path);
    return info.isFile() && file.open(QIODevice::ReadOnly) && !hasRunnableSuffix(info)
           && !hasRunnableContent(file) && !isMarkedAsProgram(info);
}

bool KProcess::StartDetach(const QString& program, const QStringList& arguments,
                           const QString& workingDir)
{
    return QProcess::startDetached(program, arguments, workingDir);
}

void exploreTo(const QString& path, bool select)
{
    if (path.isEmpty())
        return;
    if (select)
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [path] { selectInFileManager(path); });
    else
        openFolderOf(path);
}

} // namespace zvort::ksafe
