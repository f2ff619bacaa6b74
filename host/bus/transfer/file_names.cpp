#include "host/bus/transfer/file_names.h"

#include "records/peer_file_name.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <climits>

namespace Bus {

QString newFileId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool isFileId(const QString& text)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern("[0-9a-f]{32}"));
    return form.match(text).hasMatch();
}

QString numberedPath(const QString& folder, const QString& peerName, int number)
{
    constexpr int longestSuffix = 16;
    const QString name = KRelvane::safePeerFileName(peerName);
    const int dot = name.lastIndexOf('.');
    const int stemLength = dot > 0 && name.size() - dot <= longestSuffix ? dot : name.size();

    QString stem = name.left(std::min(stemLength, NAME_MAX));
    const QString tail = (number ? QString("(%1)").arg(number) : QString()) + name.mid(stemLength);
    while (QFile::encodeName(stem + tail).size() > NAME_MAX)
        stem.chop(QChar(stem.back()).isLowSurrogate() ? 2 : 1);
    return folder + '/' + stem + tail;
}

} // namespace Bus
