import { fill } from "../shared/dom.js";
import { loadFileIcons } from "../shared/file_icon.js";
import { reportReady } from "../shared/panel.js";
import { relvane } from "./api.js";
import { startFollowingChannels } from "./channels.js";
import { startCloudNotices } from "./cloud_notices.js";
import { createComposer } from "./composer.js";
import { startDevices } from "./devices.js";
import { createDropZone } from "./drop_and_paste.js";
import { startFilePresence } from "./file_presence.js";
import { startHistory } from "./history.js";
import { createMessageList } from "./message_list.js";
import { startReceiving } from "./receiving.js";
import { startSending } from "./sending.js";
import { startSendingToDevice } from "./send_to_device.js";
import { startThumbnails } from "./thumbnails.js";
import { startTips } from "./tips.js";
import { createTitleBar } from "./title_bar.js";

export async function startMainPage() {
  await Promise.all([startDevices(), loadFileIcons(relvane)]);

  startHistory();
  startSending();
  startSendingToDevice();
  startFollowingChannels();
  startReceiving();
  startThumbnails();
  startCloudNotices();
  startFilePresence();

  // Ready before the first query: the module passes on no message until then, so one that came
  // between the query and the report would be in neither.
  const ready = reportReady(relvane);
  document.body.className = "main-page";
  fill(document.body, createTitleBar(), createMessageList(), createComposer(), createDropZone());
  startTips();
  await ready;
}
