/*
 * Answers questions about other processes by probing named mutexes that serve as flags, and passes
 * window requests on to the system layer.
 */
#include "utils/system.h"

#include "sdk/app/named_flags.h"
#include "sdk/os/named_mutex.h"
#include "sdk/os/window.h"

namespace KUtils {

using zvort::os::NamedMutex;

bool isNetworkOffline()
{
    // Compared with Missing, not Exists, so that an unclear probe falls on the offline side.
    return NamedMutex::probe(zvort::flags::networkOffline) != NamedMutex::Probe::Missing;
}

bool isSolvaInstanceExist()
{
    return NamedMutex::probe(zvort::flags::solvaInstance) == NamedMutex::Probe::Exists;
}

std::wstring getSystemDirectory()
{
    return {};
}

void setWindowPreventPinning(WId window)
{
    zvort::os::preventPinning(window);
}

} // namespace KUtils
