#pragma once

#include "softbus/communicator.h"

namespace SoftBus::Business {

/// Whether the host had loaded the soft-bus core module when this was first asked.
bool isSoftBusCoreLoaded();

/// The transport through the core module's exports. The core keeps the callbacks and calls them on
/// its own threads; when an export is missing, the callback is told so at once.
class KCommunicator : public IKCommunicator
{
public:
    int send(const CommunicationContent& request, ContentCallback callback) override;
    int listenMessage(const Operation& operation, ContentCallback callback) override;
};

} // namespace SoftBus::Business
