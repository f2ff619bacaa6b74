// Where a message stands, and what can be done with it there.
import { kindOf } from "../shared/file_icon.js";
import { problems } from "../shared/problems.js";
import { MsgState, MsgType, isFile } from "./api.js";
import { isOwn } from "./devices.js";
import { copy, openInCloud, openLocally, remove, saveAs, showInCloud, showInFolder } from "./message_actions.js";
import { cancelDownload, download } from "./receiving.js";
import { cancelSend, sendAgain } from "./sending.js";

/** Whether the whole file is on this device, as far as the page knows. */
export function isLocal(message) {
  const { path, state, type } = message;
  if (!path || state === MsgState.localFileMissing || message.problem === problems.fileGone) return false;
  if (isOwn(message)) return true;
  return state === MsgState.downloaded || (state === MsgState.none && type === MsgType.nearFieldFile);
}

/**
 * { phase, label, problem, action }: `phase` is "busy", "failed", "waiting" or "done", and
 * `action`, if any, is the one thing that the user most likely wants, as [label, function].
 */
export function statusOf(message) {
  return isOwn(message) ? outgoingStatus(message) : incomingStatus(message);
}

/** Every action that the message's state allows, for its menu. */
export function actionsOf(message) {
  const { action } = statusOf(message);
  const local = isLocal(message);
  return [
    ![openLocally, showInFolder].includes(action?.[1]) && action,
    local && ["Open", openLocally],
    local && ["Show in folder", showInFolder],
    local && ["Save as…", saveAs],
    message.type === MsgType.cloudFile && message.fileId && ["Show in your cloud", showInCloud],
    (local || message.type === MsgType.text) && ["Copy", copy],
    ["Delete", remove],
  ].filter(Boolean);
}

function outgoingStatus(message) {
  const { state, active } = message;
  if (active) return { phase: "busy", label: "Sending…", action: isFile(message) && message.path && ["Cancel", cancelSend] };
  // "Sending" without a running send is left over from an earlier run, or from being offline.
  const unsent = [MsgState.sending, MsgState.sendFailed].includes(state) || (state === MsgState.none && !message.seqId);
  if (unsent) return { phase: "failed", problem: message.problem ?? problems.notSent, action: ["Send again", sendAgain] };
  if (state === MsgState.localFileMissing && !message.fileId)
    return { phase: "failed", problem: problems.fileGone, action: ["Send again", sendAgain] };
  if (!isFile(message) || isLocal(message)) return { phase: "done", label: "Sent", action: openAction(message) };
  return incomingStatus(message);
}

function incomingStatus(message) {
  const { state, type, active } = message;
  if (!isFile(message)) return { phase: "done" };
  if (active) return { phase: "busy", label: "Receiving…", action: ["Cancel", cancelDownload] };
  if (isLocal(message)) return { phase: "done", label: "On this device", action: openAction(message) };
  if (type === MsgType.cloudFile) return { phase: "done", label: "In your cloud", action: ["Open", openInCloud] };
  if (state === MsgState.expired) return { phase: "failed", problem: problems.expired };

  const gone = state === MsgState.localFileMissing;
  if (gone && type === MsgType.nearFieldFile) return { phase: "failed", problem: problems.receivedFileGone };
  const stopped = [MsgState.downloading, MsgState.downloadFailed, MsgState.sendFailed].includes(state);
  const problem = message.problem ?? (gone ? problems.receivedFileGone : stopped ? problems.downloadFailed : null);
  return { phase: problem ? "failed" : "waiting", problem, action: [stopped ? "Resume" : "Download", download] };
}

/** A file of an unknown kind may be a program, which the host refuses to open without a word. */
function openAction(message) {
  return isFile(message) && (kindOf(message.fileName) ? ["Open", openLocally] : ["Show", showInFolder]);
}
