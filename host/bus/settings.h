#pragma once

#include <QString>

namespace Bus {

/// Where a NATS server listens and how to be let in.
struct ServerAddress
{
    QString url;
    QString token; ///< A secret: never logged.
};

/// Who this device is and where it keeps things; fixed for the life of the core.
struct Settings
{
    QString userId;
    QString deviceId;
    QString deviceName;
    QString version;

    ServerAddress server;   ///< Without a URL, the server of `localServerDir` is used.
    QString localServerDir; ///< Shared by all of the account's hosts on this machine.

    // These folders need not exist yet.
    QString stateDir;     ///< The bus's own files for this user.
    QString downloadDir;  ///< Where received files go.
    QString cloudDir;     ///< Where cloud files are fetched to.
    QString thumbnailDir; ///< Where the module expects thumbnails.

    bool nearField = true;
};

/// The application and the message queue that this soft bus serves.
inline constexpr char appId[] = "ulvex-office";
inline constexpr char queueName[] = "relvane";

} // namespace Bus
