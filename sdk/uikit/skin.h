#pragma once

#include <QObject>
#include <QStringList>

/// Adds compiled Qt resource files to the process's resources for as long as it lives.
class KSkinResourceLoader
{
public:
    KSkinResourceLoader() = default;
    ~KSkinResourceLoader();
    Q_DISABLE_COPY_MOVE(KSkinResourceLoader)

    /// An empty folder stands for the suite's own. False when the file cannot be loaded.
    bool load(const QString& fileName, const QString& folder);

private:
    QStringList m_loadedFiles;
};

/// An add-on's access to the skin's resources. GUI thread only.
class KSkin : public QObject
{
public:
    using QObject::QObject;

    KSkinResourceLoader* resourceLoader() { return &m_loader; }

private:
    KSkinResourceLoader m_loader;
};
