// The user's devices, and whether this one can reach the others.
import { DeviceStatus, on, softBus } from "../shared/bridge.js";
import { relvane } from "./api.js";

const networkCheckMs = 2000;

let thisDeviceId = "";
let connected = true;
let known = [];

/** Events: "change" for the devices and the connection alike, "reconnect". */
export const deviceEvents = new EventTarget();

export async function startDevices() {
  thisDeviceId = (await relvane.getCurrentDevice()).deviceId;

  on("query.userdeviceinfolist.result", ({ isSuccess, deviceInfoList }) =>
    isSuccess ? setKnown(deviceInfoList) : relvane.queryPastDeviceInfoList());
  on("query.pastdeviceinfolist.result", ({ deviceInfoList }) => {
    if (known.length === 0) setKnown(deviceInfoList);
  });
  on("devicestatus.change", () => relvane.queryUserDeviceInfoList());
  relvane.queryUserDeviceInfoList();

  // The host's offline flag has no event of its own, and may lag behind the soft bus's.
  clientAPI.on("event.softbus.currentDeviceOnlineChange", checkNetwork);
  softBus.listenCurrentDeviceOnlineChange();
  setInterval(checkNetwork, networkCheckMs);
  await checkNetwork();
}

export function ownDeviceId() {
  return thisDeviceId;
}

export function isOwn(message) {
  return message.senderDeviceId === thisDeviceId;
}

export function isConnected() {
  return connected;
}

/** Each as { id, name, type, online, isThis }. */
export function devices() {
  return known.map(({ device, deviceName, deviceType, status }) => ({
    id: device.deviceId,
    name: deviceName || "Unnamed device",
    type: deviceType,
    online: connected && status === DeviceStatus.online,
    isThis: device.deviceId === thisDeviceId,
  }));
}

export function senderOf(message) {
  // The sender of a file that is still arriving directly is not known, but must be online.
  const online = devices().filter((device) => device.online && !device.isThis);
  const onlyCandidate = message.senderDeviceId === undefined && online.length === 1 ? online[0] : undefined;
  const device = devices().find(({ id }) => id === message.senderDeviceId) ?? onlyCandidate;
  const fallback = isOwn(message) ? "This device" : "Another device";
  return { name: device?.name ?? (message.senderDeviceName || fallback), type: device?.type };
}

function setKnown(list) {
  known = list;
  deviceEvents.dispatchEvent(new Event("change"));
}

async function checkNetwork() {
  const online = (await relvane.network()).result === 1;
  if (online === connected) return;
  connected = online;
  deviceEvents.dispatchEvent(new Event("change"));
  if (!online) return;
  relvane.queryUserDeviceInfoList();
  deviceEvents.dispatchEvent(new Event("reconnect"));
}
