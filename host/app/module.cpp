#include "host/app/module.h"

#include "host/app/start_error.h"
#include "sdk/runtime/dirs.h"
#include "sdk/runtime/library.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace Host {

namespace {

constexpr char moduleName[] = "zvorelvane";

QObject* createManager()
{
    loadAddon(moduleName);
    const zvort::Library library = zvomodule::KLibrary::item(moduleName);
    const auto create = library.resolve<void()>("CreateRelvaneImpl");
    const auto getName = library.resolve<int(char*, int)>("GetRelvaneObjName");
    if (!create || !getName)
        throw StartError("The module lacks its exports; run scripts/build.");

    create();
    QByteArray property(getName(nullptr, 0), '\0');
    getName(property.data(), property.size());
    return qApp->property(property.constData()).value<QObject*>();
}

} // namespace

void loadAddon(const QString& name)
{
    if (!zvomodule::KLibrary::load(name))
        throw StartError(QString("Cannot load the add-on in %1; run scripts/build.")
                             .arg(zvort::dirs::frameworks("addons/" + name)));
}

Module::Module(KPushMsgManager& pushes)
    : m_manager(createManager())
{
    m_manager->setProperty("pushMsgManager", qint64(reinterpret_cast<qintptr>(&pushes)));
    QMetaObject::invokeMethod(m_manager.get(), "initMgr");
}

void Module::showMainPanel(const QString& source) const
{
    QMetaObject::invokeMethod(m_manager.get(), "showRelvane", Q_ARG(QString, source),
                              Q_ARG(QString, QString()));
}

void Module::sendFiles(const QStringList& paths, const QString& source) const
{
    invoke("showRelvaneFromSendLoaclFile", {{"src", source}, {"filePathList", paths}});
}

void Module::showSendPanel(const QString& path) const
{
    // This source has the panel centred on the rectangle.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QFileInfo file(path);
    invoke("showSendMyDevicePanel", {{"src", "new_share_panel"},
                                     {"filePath", path},
                                     {"fileName", file.fileName()},
                                     {"fileSize", file.size()},
                                     {"posX", area.x()},
                                     {"posY", area.y()},
                                     {"posWidth", area.width()},
                                     {"posHeight", area.height()}});
}

void Module::invoke(const char* method, const QVariantMap& parameters) const
{
    QMetaObject::invokeMethod(m_manager.get(), method, Q_ARG(QVariantMap, parameters));
}

} // namespace Host
