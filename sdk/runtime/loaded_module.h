#pragma once

#include <QString>

/// Questions about the libraries that the process already holds; nothing is loaded here.
/// The module NAME is the file libNAME.so, in whatever folder.
namespace zvort {

bool isModuleLoaded(const QString& module);

/// Null without the module or the export. A module whose export was found is never unloaded.
void* findLoadedExport(const QString& module, const char* symbol);

} // namespace zvort
