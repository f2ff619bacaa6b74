#pragma once

#include "host/bus/settings.h"

/// What plain tools achieve with the same file on the same machine. Times are in milliseconds.
namespace Bench {

/// Copies the file to another one through socat over TLS on loopback, and flushes the copy to disk.
double timeSocat(const QString& path);

struct RoundTrip
{
    double up = 0;
    double down = 0;
};

/// Stores the file in a stream of its own in 512 KiB messages, and reads it back into a file.
RoundTrip timeBareJetStream(const Bus::ServerAddress& server, const QString& path);

} // namespace Bench
