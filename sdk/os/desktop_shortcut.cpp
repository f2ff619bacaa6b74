#include "sdk/os/desktop_shortcut.h"

#include "sdk/runtime/dirs.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr char programKey[] = "TryExec=";

/// Keeps a value on its own line.
QString escaped(QString value)
{
    return value.replace('\\', R"(\\)").replace('\n', R"(\n)").replace('\r', R"(\r)");
}

QString unescaped(const QString& value)
{
    QStringList parts = value.split(R"(\\)");
    return parts.replaceInStrings(R"(\n)", "\n").replaceInStrings(R"(\r)", "\r").join('\\');
}

/// One word of a command line, whatever it holds.
QString quoted(QString word)
{
    static const QRegularExpression special(R"((["`$\\]))");
    return '"' + word.replace(special, R"(\\1)").replace('%', "%%") + '"';
}

QString commandLine(const KDesktopShortcut::Entry& entry)
{
    QStringList words{quoted(entry.program)};
    for (const QString& argument : entry.arguments.split(' ', Qt::SkipEmptyParts))
        words.append(quoted(argument));
    return words.join(' ');
}

} // namespace

QString KDesktopShortcut::pathOf(const QString& name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
        .filePath(name + ".desktop");
}

bool KDesktopShortcut::createDesktopShortCut(const Entry& entry)
{
    const QString path = pathOf(entry.name);
    if (entry.program.isEmpty() || !zvolite::makePath(QFileInfo(path).path()))
        return false;

    const QStringList lines{
        "[Desktop Entry]",
        "Type=Application",
        "Name=" + escaped(entry.name),
        programKey + escaped(entry.program),
        "Exec=" + escaped(commandLine(entry)) + " %F",
        "Path=" + escaped(entry.workingDir),
        "Icon=" + escaped(entry.icon),
    };

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join('\n').toUtf8() + '\n');
    // Desktops start only launchers that are marked executable.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return file.commit();
}

bool KDesktopShortcut::resolveDesktopShortcut(const QString& name)
{
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;

    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith(programKey))
            return QFileInfo::exists(unescaped(line.section('=', 1)));
    }
    return false;
}
