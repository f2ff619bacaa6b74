// Files that come by drag and drop or from the clipboard. Only the module knows their paths.
import { decodeText, on } from "../shared/bridge.js";
import { el } from "../shared/dom.js";
import { fileIcon } from "../shared/file_icon.js";
import { fileNameOf } from "../shared/format.js";
import { icon } from "../shared/icons.js";
import { relvane } from "./api.js";
import { ask } from "./overlays.js";
import { sendFiles } from "./sending.js";

export function createDropZone() {
  const zone = el(".drop-zone", null, el("span.emblem", null, icon("exchange")), "Drop to send to your devices");
  let dragged = [];

  function carry(paths) {
    dragged = paths;
    zone.classList.remove("ready");
  }

  on("file.drag", ({ data }) => carry(data.map(decodeText)));
  addEventListener("dragover", (event) => {
    if (dragged.length === 0) return;
    event.preventDefault();
    zone.classList.add("ready");
  });
  addEventListener("dragleave", (event) => {
    if (!event.relatedTarget) carry([]);
  });
  addEventListener("drop", (event) => {
    if (dragged.length === 0) return;
    event.preventDefault();
    sendFiles(dragged);
    carry([]);
  });
  return zone;
}

/** A paste listener: text goes into the input; files and pictures are sent once the user agrees. */
export async function paste(event) {
  event.preventDefault();
  const { dataArray } = await relvane.getClipboardData();
  const item = (type) => dataArray.find((candidate) => candidate.type === type)?.data;
  const files = (item("text/uri-list") ?? []).map(decodeText);

  if (files.length > 0) offerFiles(files);
  // Unlike setting the input's value, this can be undone.
  else if (item("text/plain")) document.execCommand("insertText", false, decodeText(item("text/plain")));
  else if (item("image/base64")) offerPicture(decodeText(item("image/base64")));
}

async function offerFiles(paths) {
  const title = paths.length === 1 ? "Send this file?" : `Send these ${paths.length} files?`;
  const rows = paths.map(fileNameOf).map((name) => el("li", null, fileIcon(name), el("span.name", null, name)));
  if (await ask({ title, content: el("ul.offered", null, rows), agree: "Send" })) sendFiles(paths);
}

async function offerPicture(path) {
  const { result } = await relvane.getImageSchemePath({ path });
  const content = el(".preview", null, el("img", { src: clientAPI.imageUrl(result), alt: "The pasted picture" }));
  if (await ask({ title: "Send this picture?", content, agree: "Send" })) sendFiles([path]);
}
