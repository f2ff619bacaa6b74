import { handler } from "../shared/bridge.js";

export const relvane = handler("relvane");

export const MsgType = { text: 0, cloudFile: 1, tempSpaceFile: 2, nearFieldFile: 3, noMessagesHint: 4, phonePositionHint: 5 };

export const MsgState = {
  none: 0,
  downloadFailed: 1,
  downloaded: 2,
  downloading: 3,
  sending: 4,
  sendFailed: 5,
  sent: 6,
  expired: 7,
  localFileMissing: 8,
};

export function isFile(message) {
  return [MsgType.cloudFile, MsgType.tempSpaceFile, MsgType.nearFieldFile].includes(message.type);
}
