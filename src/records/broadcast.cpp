#include "records/broadcast.h"

#include <QStringList>

BroadcastText parseBroadcastText(const QString& text)
{
    QStringList parts = text.split('&');
    const bool forced = parts.removeOne("force=true");

    BroadcastText broadcast;
    for (const QString& part : std::as_const(parts)) {
        const int separator = part.indexOf('=');
        if (separator < 1 || (!forced && part.count('=') > 1))
            continue;
        broadcast.items.insert(part.left(separator), part.mid(separator + 1));
    }
    broadcast.act = broadcast.items.take("act");
    return broadcast;
}
