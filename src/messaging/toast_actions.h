#pragma once

#include "records/msg.h"
#include "records/toast.h"

#include <QList>

/// What the user can do with the module's toast.
namespace KRelvane::ToastActions {

inline constexpr char lookFile[] = "look file";
inline constexpr char ignore[] = "ignore";
inline constexpr char openRelvane[] = "open relvane";

/// A toast that has gone from the desktop.
struct EndedToast
{
    SoftBus::Protocol::ToastNotifyReply reply;
    QString closeReason; ///< Why the module closed it, if it did.
    quint32 secondsShown = 0;
    QList<Msg::KMsg> msgs;
};

/// Does what the user chose, and reports how the toast ended. GUI thread only.
void conclude(const EndedToast& toast);

} // namespace KRelvane::ToastActions
