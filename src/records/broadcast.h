#pragma once

#include <QMap>
#include <QString>

/// A broadcast of the host's cloud service: key=value items, joined by "&".
struct BroadcastText
{
    QString act;
    QMap<QString, QString> items; ///< All but "act".

    bool isBroadcast() const { return act == "broadcast"; }
};

/// An item whose value holds a "=" is skipped, unless the text has the item "force=true".
BroadcastText parseBroadcastText(const QString& text);
