#include "utils/file_dialog.h"

#include "sdk/runtime/library.h"
#include "sdk/uikit/draw_helper.h"
#include "utils/file_filters.h"
#include "utils/module_locator.h"

#include <QCoreApplication>
#include <QDir>
#include <QPalette>

namespace KUtils {

namespace {

constexpr char addonName[] = "zvocloudfiledialog";
constexpr char businessFrom[] = "FD_Relvane_OpenFile";

QString searchLibPath()
{
    const QString dir = KUlvexCloudModuleUtils::preferredModuleDir(addonName);
    const QString path = dir + QDir::separator() + zvort::getLibFileName(addonName);
    return !dir.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

} // namespace

QString findCloudFileDialogLibPath()
{
    static const QString path = searchLibPath();
    return path;
}

std::unique_ptr<KCfdInputBoxBase> createCfdInputBox()
{
    auto* create = zvort::Library::load(findCloudFileDialogLibPath())
                       .resolve<decltype(CreateCfdInputBoxProxy)>("CreateCfdInputBoxProxy");
    return std::unique_ptr<KCfdInputBoxBase>(create ? create() : nullptr);
}

QStringList execCloudFileDialog(QWidget* parent, const KCfdInputBoxBase::Params& params,
                                KCfdInputBoxBase::Params* info, KCfdInputBoxBase::Mode mode)
{
    const std::unique_ptr<KCfdInputBoxBase> dialog = createCfdInputBox();
    if (!dialog)
        return {};
    dialog->configure(nullptr, nullptr, params, info, false);
    dialog->setPalette(KDrawHelper::getPaletteFromTheme("FileDialog"));
    dialog->setSwitch(true);
    return dialog->exec(parent, mode, {});
}

QStringList showUploadFileDialog(QWidget* parent, KCfdInputBoxBase::Params* info)
{
    const KCfdInputBoxBase::Params params{
        {"Title", QCoreApplication::translate("KUtils", "Select File")},
        {"Filter", getAllFilesFilter()},
        {"Filters", getAllFilesFilter()},
        {"AppName", QCoreApplication::applicationName()},
        {"AllowMultiSel", "1"},
        {"AllowRecentMultiSel", "1"},
        {"IsShowRecentTab", "1"},
        {"IsShowCloudTab", "1"},
        {"IsShowShareFolderTab", "0"},
        {"IsReturnCloudInfo", "1"},
        {"BusinessFrom", businessFrom},
    };
    return execCloudFileDialog(parent, params, info, KCfdInputBoxBase::SelectFiles);
}

QString showSaveAsFileDialog(QWidget* parent, const QString& suggestedPath,
                             const QString& isShowCloudTab)
{
    const QFileInfo suggested(suggestedPath);
    const QString filters = getFileDialogFilters();
    const KCfdInputBoxBase::Params params{
        {"Title", QCoreApplication::translate("KUtils", "save as")},
        {"AppName", QCoreApplication::applicationName()},
        {"InitialName", suggested.fileName()},
        {"Filters", filters},
        {"allFilter", filters},
        {"DefaultFilterIndex", getDefaultFilterIndex(filters, suggested.suffix())},
        {"IsShowRecentTab", "0"},
        {"IsShowCloudTab", isShowCloudTab},
        {"ShowEncryptBtn", "0"},
        {"IsOpenSaveFileDialog", "0"},
        {"BusinessFrom", businessFrom},
    };
    KCfdInputBoxBase::Params info;
    return execCloudFileDialog(parent, params, &info, KCfdInputBoxBase::SaveFile).value(0);
}

} // namespace KUtils
