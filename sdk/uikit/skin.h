#pragma once

#include <QObject>

/// Adds compiled Qt resource files to the process's resources, for good.
class KSkinResourceLoader
{
public:
    /// An empty folder stands for the suite's own. False when the file cannot be loaded.
    bool load(const QString& fileName, const QString& folder) const;
};

/// An add-on's access to the skin's resources. GUI thread only.
class KSkin : public QObject
{
public:
    using QObject::QObject;

    const KSkinResourceLoader* resourceLoader() const { return &m_loader; }

private:
    KSkinResourceLoader m_loader;
};
