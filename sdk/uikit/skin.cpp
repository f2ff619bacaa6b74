#include "sdk/uikit/skin.h"

#include "sdk/runtime/dirs.h"

#include <QDir>
#include <QResource>

bool KSkinResourceLoader::load(const QString& fileName, const QString& folder) const
{
    const QString dir = folder.isEmpty() ? zvort::dirs::frameworks({}) : folder;
    return !dir.isEmpty() && QResource::registerResource(QDir(dir).absoluteFilePath(fileName));
}
