#include "records/peer_file_name.h"

#include <QFile>

#include <climits>

namespace KRelvane {

QString safePeerFileName(const QString& name)
{
    // The system would read a name only up to a null character.
    const QString last = QString(name).remove(QChar::Null).replace('\\', '/').section('/', -1);
    return last.isEmpty() || last == "." || last == ".." ? "unnamed" : last;
}

QString fittedFileName(QString stem, const QString& tail)
{
    stem.truncate(NAME_MAX);
    if (!stem.isEmpty() && QChar(stem.back()).isHighSurrogate())
        stem.chop(1);
    while (!stem.isEmpty() && QFile::encodeName(stem + tail).size() > NAME_MAX)
        stem.chop(QChar(stem.back()).isLowSurrogate() ? 2 : 1);
    return stem + tail;
}

QString localFileName(const QString& peerName, int number)
{
    // Longer ones are more likely part of the name than a type that a program would know.
    constexpr int longestSuffix = 16;
    const QString name = safePeerFileName(peerName);
    const int dot = name.lastIndexOf('.');
    const int stemLength = dot > 0 && name.size() - dot <= longestSuffix ? dot : name.size();
    const QString tail = (number ? QString("(%1)").arg(number) : QString()) + name.mid(stemLength);
    return fittedFileName(name.left(stemLength), tail);
}

} // namespace KRelvane
