#pragma once

#include <QString>

namespace zvort {

/// The file name of a library on this platform: "libNAME.so".
QString getLibFileName(const QString& name);

/// A shared library inside this process. Libraries are never unloaded, so what one exports stays
/// valid for good.
class Library
{
public:
    Library() = default;

    /// Loads the file, or reuses it when it is loaded already.
    static Library load(const QString& path);

    /// The library of that name if somebody has loaded it; this loads nothing.
    static Library findLoaded(const QString& name);

    explicit operator bool() const { return m_handle != nullptr; }

    /// The exported function, or null when there is no library or no such export.
    template<typename Function>
    Function* resolve(const char* name) const
    {
        return reinterpret_cast<Function*>(address(name));
    }

private:
    explicit Library(void* handle);
    void* address(const char* name) const;

    void* m_handle = nullptr;
};

} // namespace zvort

/// Loads the suite's add-ons by name.
namespace zvomodule::KLibrary {

/// True when the add-on is in the process afterwards.
bool load(const QString& name);
zvort::Library item(const QString& name);

} // namespace zvomodule::KLibrary
