#pragma once

#include "records/content.h"

namespace SoftBus::Business {

/// A way to the soft bus, used from any thread. Both operations return Error::Success, or
/// Error::NotIssued when they have dropped the callback.
class IKCommunicator
{
public:
    virtual ~IKCommunicator() = default;

    virtual int send(const CommunicationContent& request, ContentCallback callback) = 0;
    virtual int listenMessage(const Operation& operation, ContentCallback callback) = 0;
};

} // namespace SoftBus::Business
