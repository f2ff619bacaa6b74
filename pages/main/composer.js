// The lower part of the page, in which the user writes and picks files.
import { decodeText, on } from "../shared/bridge.js";
import { el } from "../shared/dom.js";
import { fileIcon } from "../shared/file_icon.js";
import { formatTime } from "../shared/format.js";
import { iconButton } from "../shared/icons.js";
import { relvane } from "./api.js";
import { paste } from "./drop_and_paste.js";
import { openDownloadFolder } from "./main_menu.js";
import { menuItem, showMenu } from "./overlays.js";
import { chooseFiles, sendFiles, sendText } from "./sending.js";

const recentFilesShown = 8;

export function createComposer() {
  const input = el("textarea", { placeholder: "Write a message, or drop or paste a file", "aria-label": "Message", oninput, onkeydown, onpaste: paste });
  const send = el("button.primary", { disabled: true, onclick: submit }, "Send");
  const recent = iconButton("clock", "Recent files", () => showRecentFiles(recent.getBoundingClientRect()));

  function oninput() {
    send.disabled = input.value.trim() === "";
  }

  function onkeydown(event) {
    if (event.key !== "Enter" || event.shiftKey || event.isComposing) return;
    event.preventDefault();
    submit();
  }

  function submit() {
    if (send.disabled) return;
    sendText(input.value);
    input.value = "";
    oninput();
    input.focus();
  }

  async function takeFocus() {
    await relvane.setWebFocus();
    if (document.activeElement === document.body) input.focus();
  }
  on("activate.panel", takeFocus);
  setTimeout(takeFocus);

  return el("footer.composer", null,
    el(".tools", null, iconButton("attach", "Send files", chooseFiles), recent, iconButton("folder", "Open the download folder", openDownloadFolder)),
    input,
    el(".submit", null, el("span.details", null, "Enter sends, Shift+Enter starts a new line"), send));
}

async function showRecentFiles(anchor) {
  const { files = [] } = await relvane.getRecentLocalFile({ checkFileExist: true });
  const items = files.slice(0, recentFilesShown).map(({ fileName, filePath, fileAccessTime }) =>
    menuItem(
      [fileIcon(fileName), el("span.name", null, fileName), el("span.details", null, formatTime(fileAccessTime))],
      () => sendFiles([decodeText(filePath)])));
  showMenu(anchor, [el("p.menu-heading", null, items.length > 0 ? "Send a recent file" : "No recent files"), ...items]);
}
