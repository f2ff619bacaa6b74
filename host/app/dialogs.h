#pragma once

#include <QString>

namespace Host {

struct Options;

/// What the host itself has to tell the user. Any thread may call these, and none of them waits.
namespace Dialogs {

void showMessage(const QString& title, const QString& text, const QString& details = {});

/// How to join the server that this device uses. It never shows the token.
void showAddDevice(const Options& options);

/// `parameters` is the JSON text that comes with the module's notice.
void showLimit(const QString& limitType, const QString& parameters);

void showFeedback(const QString& logPath);

} // namespace Dialogs
} // namespace Host
