#include "sdk/uikit/skin.h"

#include "sdk/runtime/dirs.h"

#include <QDir>
#include <QResource>

KSkinResourceLoader::~KSkinResourceLoader()
{
    for (const QString& path : m_loadedFiles)
        QResource::unregisterResource(path);
}

bool KSkinResourceLoader::load(const QString& fileName, const QString& folder)
{
    const QString dir = folder.isEmpty() ? zvort::dirs::frameworks({}) : folder;
    const QString path = QDir(dir).absoluteFilePath(fileName);
    if (dir.isEmpty() || !QResource::registerResource(path))
        return false;
    m_loadedFiles.append(path);
    return true;
}
