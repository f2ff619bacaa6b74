#include "sdk/runtime/loaded_module.h"

#include <QFile>

#include <dlfcn.h>
#include <link.h>

namespace zvort {

namespace {

/// The loader finds a library by its bare name only if it has a SONAME, and add-ons have none.
QByteArray loadedPath(const QString& module)
{
    struct Search
    {
        QByteArray ending;
        QByteArray path;
    } search{QFile::encodeName("/lib" + module + ".so")};

    const auto visit = [](dl_phdr_info* library, size_t, void* data) {
        auto& search = *static_cast<Search*>(data);
        if (QByteArray(library->dlpi_name).endsWith(search.ending))
            search.path = library->dlpi_name;
        return search.path.isEmpty() ? 0 : 1;
    };
    dl_iterate_phdr(visit, &search);
    return search.path;
}

} // namespace

bool isModuleLoaded(const QString& module)
{
    return !loadedPath(module).isEmpty();
}

void* findLoadedExport(const QString& module, const char* symbol)
{
    const QByteArray path = loadedPath(module);
    void* library = path.isEmpty() ? nullptr : dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    void* address = dlsym(library, symbol);
    if (!address)
        dlclose(library);
    return address;
}

} // namespace zvort
