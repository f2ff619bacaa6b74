#pragma once

#include <QObject>

class KCloudSkinProxy;

/// Registers the module's themes with the suite's cloud skin, and tells the module's windows and
/// pages when that skin changes. A member of the manager; GUI thread only.
class KRelvaneSkin : public QObject
{
    Q_OBJECT

public:
    /// Only the first call has an effect. Without the skin add-on the built-in theme stays.
    void init();
    void unregister();

signals:
    void skinChanged();

private:
    KCloudSkinProxy* m_skinProxy = nullptr;
    QString m_skinName;
    QString m_subthemePath;
    bool m_inited = false;
};
