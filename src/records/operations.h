#pragma once

#include "records/content.h"

/// Every soft-bus operation that the module sends or, for the notices, listens to.
namespace Operations {

// Messages
inline constexpr Operation DeviceChangeNotice{1, 3};
inline constexpr Operation SendMsg{1, 4};
inline constexpr Operation MsgNotice{1, 6};
inline constexpr Operation HandleMsg{1, 9};
inline constexpr Operation SyncUnread{1, 11};
inline constexpr Operation RegisterOfflineMsgNotice{1, 13};
inline constexpr Operation QueryOfflineMsg{1, 14};
inline constexpr Operation PullRange{1, 15};

// Devices
inline constexpr Operation GetDeviceList{2, 2};
inline constexpr Operation GetDevice{2, 3};
inline constexpr Operation DeleteDevice{2, 4};
inline constexpr Operation AddDeviceAbility{2, 5};
inline constexpr Operation RenameDevice{2, 7};
inline constexpr Operation GetCurrentDevice{2, 8};
inline constexpr Operation QueryOnline{2, 9};
inline constexpr Operation OnlineSeqNotice{2, 10};

// Near-field file tasks
inline constexpr Operation PingNearField{5, 0};
inline constexpr Operation RegisterFileTaskNotice{5, 1};
inline constexpr Operation RecoverByOwnerId{5, 2};
inline constexpr Operation ResumeByOwnerId{5, 3};
inline constexpr Operation PauseByOwnerId{5, 4};
inline constexpr Operation CancelByOwnerId{5, 5};

// Service discovery
inline constexpr Operation StartDiscovery{7, 0};
inline constexpr Operation StopDiscovery{7, 1};
inline constexpr Operation DiscoveryControlA{7, 2}; ///< Has no body; only pages send it.
inline constexpr Operation DiscoveryControlB{7, 3}; ///< Likewise.
inline constexpr Operation DiscoveryNotice{7, 4};

// Desktop toasts
inline constexpr Operation ShowToast{8, 0};
inline constexpr Operation CloseToast{8, 1};

// Transfer tasks
inline constexpr Operation RegisterReceiveInfo{9, 0};
inline constexpr Operation SendMsgByTaskId{9, 1};
inline constexpr Operation SendFile{9, 2};
inline constexpr Operation RecoverTask{9, 4};
inline constexpr Operation StopTask{9, 5}; ///< Both a pause and a cancellation.
inline constexpr Operation DownloadFile{9, 6};
inline constexpr Operation TaskStatusNotice{9, 7};
inline constexpr Operation TaskChannelNotice{9, 9};

} // namespace Operations
