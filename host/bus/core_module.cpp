// The soft-bus core module. The core itself belongs to the host; this library only lets an add-on
// reach it without going through cloud IPC.

#include "records/core_module.h"

#include "host/bus/endpoint.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

// Read while the library is loaded, on the GUI thread: properties are not for other threads.
Bus::Endpoint* const endpoint =
    QCoreApplication::instance()->property(Bus::endpointProperty).value<Bus::Endpoint*>();

} // namespace

extern "C" SoftBus::CoreModule::EntryPoint SoftBusSend, SoftBusListenMessage;

int SoftBusSend(const std::string& text, RawReplyCallback callback)
{
    endpoint->send(text, std::move(callback));
    return SoftBus::Error::Success;
}

int SoftBusListenMessage(const std::string& text, RawReplyCallback callback)
{
    return endpoint->listen(text, std::move(callback)) ? SoftBus::Error::Success
                                                       : SoftBus::Error::NotIssued;
}
