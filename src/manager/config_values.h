#pragma once

#include <QStringList>

#include <atomic>

/// What the cloud configuration can tune, with the values that hold until it has arrived.
/// Written on the GUI thread; all but the list may be read from any thread.
struct KConfigValues
{
    static constexpr int unset = -1;

    std::atomic<bool> featureSwitch = true;
    std::atomic<bool> nearfieldSwitch = true;
    std::atomic<qint64> fileSizeLimit = 0;
    std::atomic<bool> officeFileSwitch = true;
    QStringList supportTypes;
    std::atomic<int> webTimeoutSec = 6;
    std::atomic<int> heartbeatTimeoutSec = 5;
    std::atomic<int> sendingShowTime = unset; ///< Milliseconds.
    std::atomic<bool> addMobileDeviceEmergencySwitch = false;
    std::atomic<int> systemToastExpiration = 60; ///< Seconds.
    std::atomic<bool> addShortcutBubbleMainSwitch = false;
    std::atomic<int> addShortcutBubblePopupInterval = 7 * 24 * 60; ///< Minutes.
    std::atomic<int> addShortcutBubbleFromOpenRelvane = 0;
    std::atomic<bool> pullMsgSwitch = true;
    std::atomic<bool> useV3Switch = true;
    std::atomic<bool> heartBeatSwitch = false;
    std::atomic<qint64> daysExpired = 7;
};
