// One message of the list.
import { el, fill } from "../shared/dom.js";
import { fileIcon } from "../shared/file_icon.js";
import { formatSize, formatTime } from "../shared/format.js";
import { deviceIcon, icon, iconButton } from "../shared/icons.js";
import { problems } from "../shared/problems.js";
import { MsgType, isFile } from "./api.js";
import { channelLine } from "./channels.js";
import { isOwn, senderOf } from "./devices.js";
import { confirmPresence } from "./file_presence.js";
import { actionsOf, statusOf } from "./message_status.js";
import { menuItem, showMenu } from "./overlays.js";
import { recipientLine } from "./send_to_device.js";
import { dropPreview, hasPreview, requestPreview } from "./thumbnails.js";

export function createMessageView(message) {
  const view = el("li.message", { "data-id": message.msgId });
  view.addEventListener("contextmenu", (event) => {
    event.preventDefault();
    showActions(message, new DOMRect(event.clientX, event.clientY, 0, 0));
  });
  return renderMessage(view, message);
}

export function renderMessage(view, message) {
  if (message.type === MsgType.phonePositionHint)
    return fill(view, el("p.hint", null, "On your phone, open Relvane in the Ulvex app to see these messages."));

  const status = statusOf(message);
  const sender = senderOf(message);
  const focusedIndex = [...view.querySelectorAll("button")].indexOf(document.activeElement);
  view.classList.toggle("own", isOwn(message));
  view.dataset.phase = status.phase;

  const more = iconButton("more", "Message actions", () => showActions(message, more.getBoundingClientRect()));
  fill(view,
    el("span.avatar", null, deviceIcon(sender.type)),
    el(".column", null,
      el(".meta", null, el("span.sender", null, sender.name), el("time", null, formatTime(message.time * 1000)), deliveryMark(message, status)),
      el(".body", null, isFile(message) ? fileCard(message, status) : bubble(message), more),
      status.problem && problemLine(message, status),
      channelLine(message),
      recipientLine(message),
      message.remark && el("p.remark", null, message.remark)));

  renderProgress(view, message);
  view.querySelectorAll("button")[focusedIndex]?.focus();
  return view;
}

/** Leaves the rest in place, so that a button stays under the pointer while the bar moves. */
export function renderProgress(view, { progress = 0 }) {
  const bar = view.querySelector("progress");
  if (!bar) return;
  bar.value = progress;
  view.querySelector(".percent").textContent = ` ${progress} %`;
}

function bubble({ type, text }) {
  return type === MsgType.text
    ? el("p.bubble", { dir: "auto" }, text)
    : el("p.bubble.unknown", null, "This version of Relvane cannot show this message.");
}

function fileCard(message, { phase, label, action }) {
  const details = [message.fileSize !== undefined && formatSize(message.fileSize), label].filter(Boolean).join(" · ");
  return el(".card", null,
    hasPreview(message) && preview(message),
    el(".file", null,
      fileIcon(message.fileName),
      el(".about", null,
        el(".file-name", { title: message.fileName }, message.fileName || "Unnamed file"),
        el(".details", null, details, phase === "busy" && el("span.percent"))),
      action && actionButton(message, action)),
    phase === "busy" && el("progress", { max: 100, "aria-label": label }));
}

function preview(message) {
  requestPreview(message);
  const { previewUrl: src, fileName: alt } = message;
  return el(".preview", null, src && el("img", { src, alt, draggable: "false", onerror: () => dropPreview(message) }));
}

function deliveryMark(message, { phase }) {
  if (!isOwn(message) || isFile(message) || phase === "failed") return null;
  const [name, label] = phase === "busy" ? ["clock", "Sending"] : ["check", "Sent"];
  return el("span.delivery", { title: label, role: "img", "aria-label": label }, icon(name));
}

function problemLine(message, { problem, action }) {
  if (problem === problems.cancelled) return el("p.remark", null, problem);
  return el("p.problem", null, icon("alert"), el("span", null, problem), !isFile(message) && action && actionButton(message, action));
}

function actionButton(message, [label, run]) {
  return el("button.action", { onclick: () => run(message) }, label);
}

async function showActions(message, anchor) {
  await confirmPresence(message);
  showMenu(anchor, actionsOf(message).map(([label, run]) => menuItem(label, () => run(message))));
}
