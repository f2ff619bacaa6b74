#include "sdk/uikit/desktop_shortcut.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace KDesktopShortcut {

namespace {

constexpr char suffix[] = ".desktop";

QString escaped(QString value)
{
    return value.replace('\\', R"(\\)").replace('\n', R"(\n)").replace('\r', R"(\r)");
}

QString unescaped(const QString& value)
{
    QStringList parts = value.split(R"(\\)");
    return parts.replaceInStrings(R"(\n)", "\n").replaceInStrings(R"(\r)", "\r").join('\\');
}

/// A word of a command line that is neither split nor expanded.
QString quoted(QString word)
{
    static const QRegularExpression special(R"((["`$\\]))");
    return '"' + word.replace(special, R"(\\1)").replace('%', "%%") + '"';
}

QString commandLine(const Shortcut& shortcut)
{
    QStringList words{quoted(shortcut.program)};
    for (const QString& argument : shortcut.arguments.split(' ', Qt::SkipEmptyParts))
        words.append(quoted(argument));
    return words.join(' ') + " %F";
}

QByteArray desktopEntry(const Shortcut& shortcut)
{
    const QStringList lines{
        "[Desktop Entry]",
        "Type=Application",
        "Name=" + escaped(shortcut.name),
        "TryExec=" + escaped(shortcut.program),
        "Exec=" + escaped(commandLine(shortcut)),
        "Path=" + escaped(shortcut.workingDir),
        "Icon=" + escaped(shortcut.icon),
    };
    return lines.join('\n').toUtf8() + '\n';
}

} // namespace

bool createDesktopShortCut(const Shortcut& shortcut)
{
    const QFileInfo wanted(shortcut.path);
    if (shortcut.program.isEmpty() || !wanted.isAbsolute() || !wanted.dir().mkpath("."))
        return false;

    QSaveFile file(wanted.dir().filePath(wanted.completeBaseName() + suffix));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(desktopEntry(shortcut));
    // Desktops start only the entries that are executable.
    return file.setPermissions(file.permissions() | QFile::ExeOwner) && file.commit();
}

bool resolveDesktopShortcut(const QString& name)
{
    const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    QFile file(desktop.filePath(name + suffix));
    if (!file.open(QIODevice::ReadOnly))
        return false;

    static const QRegularExpression programLine("^TryExec=(.+)$",
                                                QRegularExpression::MultilineOption);
    const QString program = programLine.match(QString::fromUtf8(file.readAll())).captured(1);
    return QFileInfo(unescaped(program)).isFile();
}

} // namespace KDesktopShortcut
