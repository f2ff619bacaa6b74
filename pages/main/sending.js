// Sends texts and files, and follows them until they are sent or have failed.
import { SendResult, decodeText, on } from "../shared/bridge.js";
import { fileNameOf } from "../shared/format.js";
import { problems, sendProblem, uploadProblem } from "../shared/problems.js";
import { MsgState, MsgType, relvane } from "./api.js";
import { noticeTooLarge, remarkSizeLimit } from "./cloud_notices.js";
import { conversation } from "./conversation.js";
import { isOwn, ownDeviceId } from "./devices.js";
import { toast } from "./overlays.js";
import { isForOneDevice, sendAgainToDevice } from "./send_to_device.js";

const cancelPatienceMs = 5000;
const SendError = { tooLarge: 1, fileGone: 3 };

export function startSending() {
  on("send.localFile", ({ localFiles, source }) =>
    sendFiles(localFiles.map(({ path }) => decodeText(path)), source));
  clientAPI.on("event.relvane.selectfilePaths.finish", sendChoice);

  onOwn("sendMsg.result", (message, { result }) =>
    result === SendResult.success
      ? { state: MsgState.sent, active: false, problem: null }
      : failure(message, problems.notSent));

  onOwn("send.refused", (message, { error }) => failure(message, sendProblem(error)));
  onOwn("upload.start", (message, { channel }) => {
    channelsOf(message).add(channel);
    return message.state === MsgState.sent ? {} : { state: MsgState.sending, active: true, problem: null };
  });
  onOwn("upload.progress", (message, { channel, progress }) => {
    channelsOf(message).add(channel);
    conversation.setProgress(message.msgId, progress);
    // The upload may have begun before this page was loaded.
    return message.state === MsgState.sending && !message.active ? { active: true } : null;
  });
  onOwn("upload.finish", (_, { type, fileId }) => (type === MsgType.nearFieldFile ? null : { type, fileId }));
  onOwn("upload.cancel", (message, { channel }) =>
    goesOnWithout(message, channel) && !message.cancelling ? null : failure(message, problems.cancelled));
  onOwn("upload.error", (message, { channel, error }) =>
    goesOnWithout(message, channel) ? null : failure(message, uploadProblem(error)));
  onOwn("upload.allchannelfailed", (message) => (message.active ? failure(message, problems.notSent) : null));
  onOwn("nearfield.count", (message, { count }) =>
    message.directOnly && count === 0 ? failure(message, problems.notSent) : null);
}

export async function sendText(text) {
  const reply = await relvane.sendMsg({ type: "text", text });
  show(reply, { type: MsgType.text, text });
}

export async function sendFiles(paths, source = "") {
  for (const path of paths) {
    const fileName = fileNameOf(path);
    if ((await relvane.isFolder({ path })).result) {
      toast(`“${fileName}” is a folder. Pack it into an archive to send it.`);
      continue;
    }
    const reply = await relvane.sendMsg({ type: "file", path, source });
    if (reply.msgId && reply.error !== SendError.fileGone)
      show(reply, { type: MsgType.tempSpaceFile, path, fileName, fileSize: reply.fileSize });
    else if (reply.error === SendError.tooLarge) noticeTooLarge(path);
    else toast(`“${fileName}”: ${sendProblem(reply.error)}`);
    if (reply.msgId && reply.error === SendError.tooLarge) remarkSizeLimit(reply.msgId);
  }
}

export async function chooseFiles() {
  const { openData } = await relvane.showUploadDialog();
  if (openData) await sendChoice(JSON.parse(openData));
}

export async function sendAgain(message) {
  const { msgId, type, text, path, fileId } = message;
  if (isForOneDevice(message)) return conversation.update(msgId, outcome(await sendAgainToDevice(message)));
  // With a file id the module only repeats the message; without one it resumes the whole transfer.
  const file = { type: "file", path, fileId: type === MsgType.cloudFile || !path ? fileId : "" };
  const what = type === MsgType.text ? { type: "text", text } : file;
  conversation.update(msgId, outcome(await relvane.sendMsg({ msgId, ...what })));
}

export function cancelSend({ msgId }) {
  conversation.update(msgId, { cancelling: true });
  relvane.cancelUpload({ msgId });
  relvane.cancelNearFieldTransferFile({ msgId });

  // The module says nothing when there is no transfer left to stop, as when it has just ended.
  setTimeout(() => {
    const message = conversation.get(msgId);
    if (message?.active && message.cancelling) conversation.update(msgId, failure(message, problems.cancelled));
  }, cancelPatienceMs);
}

async function sendChoice({ local = [], cloud = [] }) {
  await sendFiles(local.map(({ path }) => path));
  for (const file of cloud) await relvane.sendCloudFile(file);
}

function show(reply, content) {
  const time = Math.floor(Date.now() / 1000);
  conversation.append({ msgId: reply.msgId, time, senderDeviceId: ownDeviceId(), ...content, ...outcome(reply) });
}

/** What a reply of "sendMsg" means for the message. */
function outcome({ result, error }) {
  const directOnly = result && error === SendError.tooLarge;
  return {
    state: result ? MsgState.sending : MsgState.sendFailed,
    active: result,
    progress: 0,
    cancelling: false,
    channels: null,
    directOnly,
    problem: result ? null : sendProblem(error),
    remark: directOnly ? problems.directOnly : null,
  };
}

function failure(message, problem) {
  // A file that reached a device directly stays sent, whatever becomes of its upload.
  if (message.state === MsgState.sent) return { remark: problems.notKept };
  const alone = message.directOnly && problem === problems.notSent;
  return { state: MsgState.sendFailed, active: false, remark: null, problem: alone ? problems.tooLargeAndAlone : problem };
}

/** The channels on which the message's file has set out, but for the direct ones that have stopped. */
function channelsOf(message) {
  return (message.channels ??= new Set());
}

/** A direct transfer that stops leaves the file to the cloud and to the other devices, if any. */
function goesOnWithout(message, channel) {
  channelsOf(message).delete(channel);
  return isDirect(channel) && channelsOf(message).size > 0;
}

function isDirect(channel) {
  return Boolean(channel) && channel !== "cloud" && channel !== "temp";
}

/** Applies the changes that `react` returns to the own message that an event is about. */
function onOwn(name, react) {
  on(name, (event) => {
    const message = conversation.get(event.msgId);
    const changes = message && isOwn(message) && react(message, event);
    if (changes) conversation.update(message.msgId, changes);
  });
}
