// Sends files directly to one device, which the user picks in the host's own device selector.
import { handler } from "../shared/bridge.js";
import { el } from "../shared/dom.js";
import { fileNameOf } from "../shared/format.js";
import { sendProblem } from "../shared/problems.js";
import { MsgState, MsgType, relvane } from "./api.js";
import { conversation } from "./conversation.js";
import { devices, isOwn, ownDeviceId } from "./devices.js";
import { toast } from "./overlays.js";

const selector = handler("relvane.deviceSelector");

let openSelectorId = "";

export function startSendingToDevice() {
  clientAPI.on("event.relvane.deviceselector.selectdevice", ({ selectorId, deviceId }) => {
    if (selectorId === openSelectorId) sendToDevice(deviceId);
  });
}

/** Opens the selector just below the rectangle. */
export async function pickDevice(anchor) {
  const { selectorId = "" } = await selector.open({
    source: "relvane",
    pageX: Math.round(anchor.left),
    pageY: Math.round(anchor.bottom + 4),
    type: MsgType.nearFieldFile,
    title: "Send directly to…",
    subtitle: "The file goes to the device you pick, and to no other.",
  });
  openSelectorId = selectorId;
  if (!selectorId) toast("The list of your devices could not be opened.");
}

async function sendToDevice(deviceId) {
  const device = devices().find(({ id }) => id === deviceId);
  const name = device?.name ?? "That device";
  if (!device?.online) return toast(`${name} is away. A file goes directly only to a device that is online.`);

  const { openData } = await relvane.showUploadDialog();
  const { local = [], cloud = [] } = openData ? JSON.parse(openData) : {};
  if (cloud.length > 0) toast(`Files from your cloud cannot go directly to ${name}.`);
  for (const { path } of local) await sendFile(path, device);
}

/** Whether the message is a file that was sent directly to one device, and to no other. */
export function isForOneDevice({ extInfo }) {
  // The module stores the mark with the message, as it makes it; a file sent to all devices looks
  // the same otherwise once a direct transfer of it has started.
  return extInfo?.oneDevice === true;
}

/** Says where a file that this device sent to one device went. */
export function recipientLine(message) {
  if (!isOwn(message) || !isForOneDevice(message)) return null;
  const device = devices().find(({ id }) => id === message.recipientDeviceId);
  return el("p.remark", null, `Only to ${device?.name ?? "one of your devices"}`);
}

/** Sends it again to the same device, under the same message, and gives the module's reply. */
export function sendAgainToDevice({ msgId, path, recipientDeviceId }) {
  return relvane.sendNearFieldMsg({ type: "file", msgId, path, recipientDeviceId });
}

async function sendFile(path, device) {
  const fileName = fileNameOf(path);
  const reply = await relvane.sendNearFieldMsg({ type: "file", path, recipientDeviceId: device.id });
  if (!reply.result) return toast(`“${fileName}”: ${sendProblem(reply.error)}`);
  conversation.append({
    msgId: reply.msgId,
    time: Math.floor(Date.now() / 1000),
    type: MsgType.nearFieldFile,
    senderDeviceId: ownDeviceId(),
    recipientDeviceId: device.id,
    path,
    fileName,
    fileSize: reply.fileSize,
    extInfo: { oneDevice: true },
    state: MsgState.sending,
    active: true,
    progress: 0,
  });
}
