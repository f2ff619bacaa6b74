// When a file is too large for the cloud, or the cloud is full, the suite tells the user in a notice
// of its own, which also shows the way to more room.
import { on } from "../shared/bridge.js";
import { formatSize } from "../shared/format.js";
import { problems } from "../shared/problems.js";
import { relvane } from "./api.js";
import { conversation } from "./conversation.js";

export function startCloudNotices() {
  on("uploadcloud.filesizelimit", ({ msgId, taskId, path, fileSize }) =>
    relvane.showFileSizeLimitPane({ msgId, taskId, path, fileSize: String(fileSize) }));
  on("uploadcloud.spacefull", ({ msgId, taskId, path }) => relvane.showCloudSpaceFullPane({ msgId, taskId, path }));
}

/** For a file that the module refused for its size: the suite's notice in place of the page's. */
export function noticeTooLarge(path) {
  relvane.showFileSizeLimitPane({ msgId: "", taskId: "", path, fileSize: "0" });
}

/** For a file that goes only directly for its size: says from which size on. */
export async function remarkSizeLimit(msgId) {
  const { result: limit } = await relvane.getQvdFileSizeLimit();
  if (conversation.get(msgId)?.remark !== problems.directOnly) return;
  conversation.update(msgId, { remark: `Files of ${formatSize(limit)} and more go only to devices that are online now.` });
}
