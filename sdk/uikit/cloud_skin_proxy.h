#pragma once

#include <QObject>

/// The suite's cloud skin, as its add-on offers it. The add-on owns it; GUI thread only.
class KCloudSkinProxy : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Adds the themes in the folder to the skin, under a name of the caller's.
    virtual void registerSkin(const QString& name, const QString& folder,
                              const QString& variant) = 0;
    virtual void unregisterSkin(const QString& name) = 0;

signals:
    void skinChanged();
};

/// The add-on's export.
extern "C" KCloudSkinProxy* getUlvexCloudSkinProxy();
