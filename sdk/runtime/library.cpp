#include "sdk/runtime/library.h"

#include "sdk/runtime/dirs.h"

#include <QFile>

#include <dlfcn.h>
#include <link.h>

namespace zvort {

QString getLibFileName(const QString& name)
{
    return name.isEmpty() ? QString() : QString("lib%1.so").arg(name);
}

Library::Library(void* handle)
    : m_handle(handle)
{
}

Library Library::load(const QString& path)
{
    // To dlopen, an empty path means the program itself.
    if (path.isEmpty())
        return {};
    return Library(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NODELETE));
}

Library Library::findLoaded(const QString& name)
{
    struct Search
    {
        QByteArray ending;
        QByteArray path;
    } search{.ending = QFile::encodeName('/' + getLibFileName(name))};

    const auto visit = [](dl_phdr_info* library, size_t, void* data) {
        auto* search = static_cast<Search*>(data);
        if (QByteArray(library->dlpi_name).endsWith(search->ending))
            search->path = library->dlpi_name;
        return search->path.isEmpty() ? 0 : 1;
    };
    dl_iterate_phdr(visit, &search);
    return load(QFile::decodeName(search.path));
}

void* Library::address(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace zvort

bool zvomodule::KLibrary::load(const QString& name)
{
    const QString folder = kpluginconfig::getPluginPath(name, {});
    return item(name)
           || (!folder.isEmpty()
               && zvort::Library::load(folder + '/' + zvort::getLibFileName(name)));
}

zvort::Library zvomodule::KLibrary::item(const QString& name)
{
    return zvort::Library::findLoaded(name);
}
