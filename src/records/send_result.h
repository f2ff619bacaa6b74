#pragma once

#include <QMetaType>

namespace KRelvane {

enum class KSendResult : qint32 {
    Success = 1,
    Failure = 2,
};

/// Why a send did not start, as the pages are told. Transfers pass on further codes.
enum class KSendError : qint32 {
    None = 0,
    FileTooLarge = 1,
    NetworkOffline = 2,
    FileMissing = 3,
    NearFieldOff = 4, ///< A file for one device can only go directly, which is switched off.
    NotAFile = 5,     ///< A folder, for one.
};

} // namespace KRelvane

Q_DECLARE_METATYPE(KRelvane::KSendResult)
Q_DECLARE_METATYPE(KRelvane::KSendError)
