#pragma once

#include <QString>

namespace Bus {
class Transfers;
}

namespace Host {

class CloudService;

/// Serves the cloud IPC methods that concern files in the cloud and the temporary space.
void serveCloudFiles(Bus::Transfers& transfers, CloudService& cloud);

/// Opens a web address, or fetches and opens the file of a "zvodrel:" link. False for anything
/// else. Any thread may call it, and it does not wait.
bool openLink(Bus::Transfers& transfers, const QString& link);

} // namespace Host
