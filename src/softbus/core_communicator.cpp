/*
 * Sends requests and registrations as JSON text through two functions exported by the loaded core
 * module, and adapts its raw replies to content callbacks.
 */
#include "softbus/core_communicator.h"

#include "records/core_module.h"
#include "sdk/runtime/library.h"

namespace SoftBus::Business {

namespace {

CoreModule::EntryPoint* findEntryPoint(const char* name)
{
    return zvort::Library::findLoaded(CoreModule::name).resolve<CoreModule::EntryPoint>(name);
}

int call(CoreModule::EntryPoint* entryPoint, const std::string& text, ContentCallback callback)
{
    // The adapter takes the callback first, then the code and text that the core supplies. Without
    // an entry point it runs at once on the caller's thread, so Success still holds.
    const RawReplyCallback raw = std::bind_front(makeContentReplyAdapter, std::move(callback));
    if (entryPoint)
        entryPoint(text, raw);
    else
        raw(Error::EntryPointMissing, {});
    return Error::Success;
}

} // namespace

bool isSoftBusCoreLoaded()
{
    static const bool loaded(zvort::Library::findLoaded(CoreModule::name));
    return loaded;
}

int KCommunicator::send(const CommunicationContent& request, ContentCallback callback)
{
    // Looked up on the first call and kept, a null result included.
    static const auto entryPoint = findEntryPoint(CoreModule::sendExport);
    return call(entryPoint, communicationContentToJson(request), std::move(callback));
}

int KCommunicator::listenMessage(const Operation& operation, ContentCallback callback)
{
    static const auto entryPoint = findEntryPoint(CoreModule::listenExport);
    return call(entryPoint, operationToJson(operation), std::move(callback));
}

} // namespace SoftBus::Business
