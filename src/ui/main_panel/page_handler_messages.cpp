#include "ui/main_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "ui/page_call.h"
#include "ui/posted_msgs.h"
#include "utils/log.h"

#include <QTimer>

using namespace std::chrono_literals;

namespace {

enum class Error { BadArgument = 1 };

constexpr int olderMsgsQuery = 0;

/// A field that the page left out is null text, which leaves its column as it is.
QVariantMap fieldUpdates(const PageCall& call)
{
    QVariantMap fields;
    for (const char* key : {"taskId", "type", "state", "fileId", "fileSize", "fileName", "path",
                            "isThumbnail", "thumbnailPath", "cloudPath", "recipientDeviceId"})
        fields[key] = call.text(key);
    return fields;
}

QVariantMap extInfoUpdates(const QVariantMap& given)
{
    QVariantMap members;
    if (given.contains("ownerId"))
        members["ownerId"] = given["ownerId"].toString();
    if (given.contains("recvTime"))
        members["recvTime"] = given["recvTime"].toLongLong();
    for (const char* key : {"fileTaskType", "picWidth", "picHeight"}) {
        if (given.contains(key))
            members[key] = given[key].toInt();
    }
    return members;
}

} // namespace

void KRelvaneJsHandle::queryMsglist(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("curMsgId");
    const int count = call.arg("count").toInt();
    const int queryType = call.arg("queryType").toInt();
    KUtils::logInfo(QString("argInfo curMsgId:%1 count:%2 queryType:%3")
                        .arg(msgId, QString::number(count), QString::number(queryType)));
    if (queryType != olderMsgsQuery)
        return call.fail(Error::BadArgument);

    call.setResult(true);
    emit sigQueryOldMsgList(msgId.toULongLong(), count);
}

void KRelvaneJsHandle::deleteMsg(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    KUtils::logInfo(QString("msgId:%1").arg(msgId));

    if (KTransferTask* engine = KRelvaneMgr::transferTask())
        engine->invokeDeleteTransferTask(msgId);
    call.setResult(true);
}

void KRelvaneJsHandle::clearAllMsg(KxWebViewJSContext& context)
{
    KTransferTask* engine = KRelvaneMgr::transferTask();
    if (engine)
        engine->invokeClearAllMsg();
    PageCall(context).setResult(engine != nullptr);
}

void KRelvaneJsHandle::cancelUpload(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    KUtils::logInfo(QString("argInfo msgId:%1").arg(msgId));

    KTransferTask* engine = KRelvaneMgr::transferTask();
    if (engine)
        engine->invokeCancelUpload(msgId);
    call.setResult(engine != nullptr);
}

void KRelvaneJsHandle::updateMsgData(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    KUtils::logInfo(QString("msgId:%1").arg(msgId));
    if (msgId.isEmpty()) {
        KUtils::logWarning("arg is null");
        return call.fail(Error::BadArgument);
    }

    PostedMsgs::update(msgId, fieldUpdates(call));
    const QVariantMap extInfo = call.arg("extInfo").toMap();
    KTransferTask* engine = KRelvaneMgr::transferTask();
    if (engine && !extInfo.isEmpty())
        engine->invokeUpdateMsgExtInfo(msgId, extInfoUpdates(extInfo));
    call.setResult(true);
}

void KRelvaneJsHandle::lookPhoneRelvanePosition(KxWebViewJSContext&)
{
    QTimer::singleShot(10ms, this, &KRelvaneJsHandle::onDelayLookPhoneRelvanePosition);
}

void KRelvaneJsHandle::onDelayLookPhoneRelvanePosition()
{
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->insertPhonePositionMsg();
}
