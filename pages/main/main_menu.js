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
    menuItem("Add a desktop shortcut", createShortcut),
    menuItem("Send feedback", () => relvane.openFeedbackPage()),
    el("hr"),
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

async function createShortcut() {
  const { result } = await relvane.createDesktopShortCut();
  toast(result ? "Relvane is now on your desktop." : "The shortcut could not be written to your desktop folder.");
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
