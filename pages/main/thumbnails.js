// Small pictures of picture files: made from the file when it is here, else by the cloud.
import { on } from "../shared/bridge.js";
import { MsgState, MsgType, relvane } from "./api.js";
import { conversation } from "./conversation.js";
import { isLocal } from "./message_status.js";

const longestEdge = 560;

export function startThumbnails() {
  on("thumbnail.result", ({ msgId, path }) => setThumbnail(msgId, path));
}

/** Whether the card keeps room for a picture, which it does from the start so that nothing jumps. */
export function hasPreview(message) {
  if (!/\.(png|jpe?g|gif|w?bmp)$/i.test(message.fileName ?? "")) return false;
  return Boolean(message.thumbnailPath) || (sourceOf(message) !== null && message.noThumbnailFrom !== sourceOf(message));
}

/** Starts getting the picture unless that has been done; the message changes when it is there. */
export async function requestPreview(message) {
  const source = message.thumbnailPath || sourceOf(message);
  if (message.previewRequestedFrom === source) return;
  message.previewRequestedFrom = source;

  const { msgId, fileId, thumbnailPath } = message;
  if (thumbnailPath) {
    const { result } = await relvane.getImageSchemePath({ path: thumbnailPath });
    conversation.update(msgId, { previewUrl: clientAPI.imageUrl(result) });
  } else if (source === "file") {
    setThumbnail(msgId, await makeThumbnail(message));
  } else if (!(await relvane.tempSpaceDownloadThumbnail({ msgId, fileId, maxEdge: String(longestEdge) })).result) {
    setThumbnail(msgId, null);
  }
}

export function dropPreview({ msgId }) {
  setThumbnail(msgId, null);
}

function sourceOf(message) {
  if (isLocal(message)) return "file";
  return message.type === MsgType.tempSpaceFile && message.fileId && message.state !== MsgState.expired ? "cloud" : null;
}

async function makeThumbnail({ msgId, path }) {
  const { result, width, height } = await relvane.getImageSize({ path });
  if (!result) return null;
  const scale = Math.min(1, longestEdge / Math.max(width, height));
  const scaled = (length) => Math.max(1, Math.round(length * scale));
  const { thumbnailPath } = await relvane.getImageThumbnail({ path, width: scaled(width), height: scaled(height) });
  if (thumbnailPath) await relvane.updateMsgData({ msgId, isThumbnail: "1", thumbnailPath });
  return thumbnailPath;
}

function setThumbnail(msgId, thumbnailPath) {
  const message = conversation.get(msgId);
  if (!message) return;
  conversation.update(msgId, thumbnailPath ? { thumbnailPath } : { thumbnailPath: "", previewUrl: null, noThumbnailFrom: sourceOf(message) });
}
