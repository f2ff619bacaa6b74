// What the user can do with a message that is here. Each takes the message.
import { fileNameOf } from "../shared/format.js";
import { MsgState, MsgType, relvane } from "./api.js";
import { conversation } from "./conversation.js";
import { isConnected } from "./devices.js";
import { toast } from "./overlays.js";

const CopyResult = { copied: 0, sourceMissing: 1 };

export async function openLocally({ msgId, path }) {
  if (!(await relvane.openLocalFile({ msgId, path })).result) markMissing(msgId);
}

export async function showInFolder({ msgId, path }) {
  if (!(await relvane.openLocalLocation({ msgId, path })).result) markMissing(msgId);
}

export async function openInCloud({ fileId, fileName }) {
  if (!isConnected()) return toast("You are offline. Open it once you are connected.");
  const { result } = await relvane.openCloudFile({ fileId });
  toast(result ? `Opening “${fileName}”…` : `“${fileName}” cannot be opened from here.`);
}

export async function showInCloud({ fileId, fileName }) {
  if (!isConnected()) return toast("You are offline. Look for it once you are connected.");
  const { result } = await relvane.openCloudLocation({ fileId });
  if (!result) toast(`“${fileName}” cannot be found in your cloud from here.`);
}

export async function saveAs({ msgId, path, fileName }) {
  const { path: target } = await relvane.showSaveAsFileDialog({ fileName, isShowCloudTab: "0" });
  if (!target) return;
  const { result } = await relvane.copyFile({ srcFileName: path, dstFileName: target });
  if (result === CopyResult.copied) toast(`Saved as “${fileNameOf(target)}”.`);
  else if (result === CopyResult.sourceMissing) markMissing(msgId);
  else toast("The file could not be saved there. Check the free space or choose another folder.");
}

export async function copy({ type, text, path }) {
  const item = type === MsgType.text ? { type: "text/plain", data: text } : { type: "text/uri-list", data: path };
  await relvane.setClipboardData({ dataArray: [item] });
  toast("Copied.");
}

export async function remove({ msgId }) {
  await relvane.deleteMsg({ msgId });
  conversation.delete((message) => message.msgId === msgId);
}

function markMissing(msgId) {
  conversation.update(msgId, { state: MsgState.localFileMissing });
  toast("The file was moved or deleted.");
}
