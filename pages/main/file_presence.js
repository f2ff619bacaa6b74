// Files on this device may be moved or deleted while the page shows them. The page looks again
// before it offers to open one, and whenever the user comes back to the window.
import { MsgState, relvane } from "./api.js";
import { conversation } from "./conversation.js";
import { isLocal } from "./message_status.js";

export function startFilePresence() {
  addEventListener("focus", () => Promise.all(conversation.messages.filter(isLocal).map(confirmPresence)));
}

/** Marks the message's file missing when it is not where the message says. */
export async function confirmPresence(message) {
  if (!isLocal(message) || (await relvane.isFileExists({ path: message.path })).result) return;
  conversation.update(message.msgId, { state: MsgState.localFileMissing });
}
