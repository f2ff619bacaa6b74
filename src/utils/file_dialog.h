#pragma once

#include "sdk/uikit/file_dialog_box.h"

#include <memory>

/// The suite's file dialog, which an add-on provides. Modal, GUI thread only. Without the add-on
/// every dialog ends as if it had been cancelled.
namespace KUtils {

/// Searched for once in a process; empty when the add-on is missing.
QString findCloudFileDialogLibPath();
std::unique_ptr<KCfdInputBoxBase> createCfdInputBox();

QStringList execCloudFileDialog(QWidget* parent, const KCfdInputBoxBase::Params& params,
                                KCfdInputBoxBase::Params* info, KCfdInputBoxBase::Mode mode);

/// The chosen local files. `info` receives what the add-on says about chosen cloud files.
QStringList showUploadFileDialog(QWidget* parent, KCfdInputBoxBase::Params* info);

QString showSaveAsFileDialog(QWidget* parent, const QString& suggestedPath,
                             const QString& isShowCloudTab);

} // namespace KUtils
