import { el } from "../shared/dom.js";
import { relvane } from "./api.js";
import { clearHistory } from "./history.js";
import { ask, menuItem, showMenu, toast } from "./overlays.js";

export async function showMainMenu(anchor) {
  const { result: uploadsToCloud } = await relvane.getLocalFileUploadCloudSwitch();
  showMenu(anchor, [
    cloudSwitch(uploadsToCloud),
    el("hr"),
    menuItem("Open the download folder", openDownloadFolder),
    menuItem("Open Relvane's folder in your cloud", openCloudFolder),
    menuItem("Add a desktop shortcut", createShortcut),
    menuItem("Send feedback", () => relvane.openFeedbackPage()),
    el("hr"),
    menuItem("Clear the temporary space…", clearTempSpace),
    menuItem(el("span.dangerous", null, "Clear all messages…"), clearAll),
  ]);
}

export async function openDownloadFolder() {
  if (!(await relvane.openTempSpaceFolder()).result) toast("The download folder could not be opened.");
}

function cloudSwitch(open) {
  const toggle = () => {
    open = !open;
    item.setAttribute("aria-checked", open);
    relvane.setLocalFileUploadCloudSwitch({ open });
  };
  const item = el("button.menu-item", { role: "menuitemcheckbox", "aria-checked": String(open), onclick: toggle },
    el("span.about", null, "Keep documents in the cloud", el("span.details", null, "Otherwise they expire like other files")),
    el("span.switch"));
  return item;
}

export async function createShortcut() {
  const { result } = await relvane.createDesktopShortCut();
  toast(result ? "Relvane is now on your desktop." : "The shortcut could not be written to your desktop folder.");
}

async function openCloudFolder() {
  if (!(await relvane.creteRelvaneCloudFolder()).result) return toast("Your cloud cannot be reached from here.");
  relvane.openRelvaneCloudDisk();
}

async function clearTempSpace() {
  const agreed = await ask({
    title: "Clear the temporary space?",
    content: el("p", null, "Files that wait there for your devices that are away are removed, and those devices cannot download them. Files in your cloud and on your devices stay."),
    agree: "Clear",
    dangerous: true,
  });
  if (!agreed) return;
  const { result } = await relvane.cleanTempSpace();
  toast(result ? "The temporary space is being cleared." : "The temporary space cannot be reached from here.");
}

async function clearAll() {
  const agreed = await ask({
    title: "Clear all messages?",
    content: el("p", null, "They are removed from this device, and running transfers stop. Files that you have downloaded stay."),
    agree: "Clear all",
    dangerous: true,
  });
  if (agreed) clearHistory();
}
