/*
 * Makes and checks file ids of 32 lowercase hex digits, and builds numbered local paths.
 */
#include "host/bus/transfer/file_names.h"

#include "records/peer_file_name.h"

#include <QRegularExpression>
#include <QUuid>

namespace Bus {

QString newFileId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool isFileId(const QString& text)
{
    // The pattern is anchored at both ends, so an id within a longer text does not pass.
    static const QRegularExpression form(QRegularExpression::anchoredPattern("[0-9a-f]{32}"));
    return form.match(text).hasMatch();
}

QString numberedPath(const QString& folder, const QString& peerName, int number)
{
    return folder + '/' + KRelvane::localFileName(peerName, number);
}

} // namespace Bus
