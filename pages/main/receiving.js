// Downloads files, and follows those that arrive directly.
import { on } from "../shared/bridge.js";
import { fileNameOf } from "../shared/format.js";
import { problems } from "../shared/problems.js";
import { MsgState, MsgType, relvane } from "./api.js";
import { conversation } from "./conversation.js";

const DownloadError = { expired: 2, offline: 3 };
const running = { state: MsgState.downloading, active: true, problem: null };

/** The names of files that arrive directly. The module has no message for one until it is whole. */
const arriving = new Map();

export function startReceiving() {
  on("download.start", ({ msgId, type, fileName }) => {
    if (conversation.get(msgId)) conversation.update(msgId, running);
    else if (type === MsgType.nearFieldFile) arriving.set(msgId, fileName);
  });
  on("download.progress", ({ msgId, progress, type, fileName }) => {
    // A page loaded amid the file hears of it here first.
    if (type === MsgType.nearFieldFile && !conversation.get(msgId) && !arriving.has(msgId)) arriving.set(msgId, fileName);
    if (arriving.has(msgId) && !conversation.get(msgId)) showArriving(msgId);
    if (conversation.get(msgId)?.active === undefined) conversation.update(msgId, running);
    conversation.setProgress(msgId, progress);
  });
  on("download.finish", ({ msgId, path }) => {
    // No record has come for it when its message overtook the file, and is listed under another id.
    if (arriving.delete(msgId)) conversation.forget((message) => message.msgId === msgId && !message.senderDeviceId);
    conversation.update(msgId, { state: MsgState.downloaded, active: false, path, fileName: fileNameOf(path) });
  });
  on("download.cancel", ({ msgId }) => stop(msgId, MsgState.downloadFailed, problems.cancelled));
  on("download.error", ({ msgId, error }) =>
    error === DownloadError.expired
      ? stop(msgId, MsgState.expired, problems.expired)
      : stop(msgId, MsgState.downloadFailed, problems.downloadFailed));
}

export async function download({ msgId, type, fileId, fileName, fileSize }) {
  if (type === MsgType.nearFieldFile) return relvane.retryRecv({ msgId });
  const { result, error } = await relvane.tempSpaceDownload({ msgId, fileId, fileName, fileSize: String(fileSize) });
  if (!result) {
    const problem = error === DownloadError.offline ? problems.downloadOffline : problems.downloadFailed;
    conversation.update(msgId, { problem });
  }
}

export function cancelDownload({ msgId, type }) {
  if (type === MsgType.nearFieldFile) relvane.cancelNearFieldTransferFile({ msgId });
  else relvane.cancelTempSpaceDownload({ msgId });
}

function showArriving(msgId) {
  const time = Math.floor(Date.now() / 1000);
  conversation.merge({ msgId, time, type: MsgType.nearFieldFile, fileName: arriving.get(msgId), ...running });
}

function stop(msgId, state, problem) {
  if (arriving.delete(msgId)) conversation.forget((message) => message.msgId === msgId);
  else conversation.update(msgId, { state, problem, active: false });
}
