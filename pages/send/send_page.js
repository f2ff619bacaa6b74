import { on, root } from "../shared/bridge.js";
import { el, fill } from "../shared/dom.js";
import { fileIcon, loadFileIcons } from "../shared/file_icon.js";
import { fileNameOf, formatSize } from "../shared/format.js";
import { icon, iconButton } from "../shared/icons.js";
import { dragWindow, reportReady } from "../shared/panel.js";
import { problems } from "../shared/problems.js";
import { DeviceList } from "./device_list.js";
import { SendFlow, sendApi } from "./send_flow.js";

export async function startSendPage() {
  const [{ basicInfo }, { deviceId }, { result: showTimeMs }] = await Promise.all([
    sendApi.getBasicInfo(),
    sendApi.getCurrentDevice(),
    sendApi.getSendingShowTime(),
    loadFileIcons(sendApi),
  ]);

  const flow = new SendFlow(render);
  const devices = new DeviceList(deviceId, render);
  const status = el(".send-status", { role: "status" });
  const close = iconButton("close", "Close", closeUnlessSending);
  const button = el("button.primary", { onclick: sendOrCancel });

  // The second click of a double click lands on Cancel, which Send has just become.
  function sendOrCancel({ detail }) {
    if (detail > 1) return;
    if (flow.phase === "sending") flow.cancel();
    else flow.send(devices.selectedIds());
  }

  // A send goes on without its panel, but only the panel tells how it ended.
  function closeUnlessSending() {
    if (flow.phase !== "sending") root.closeWindow();
  }

  function render() {
    const { phase } = flow;
    document.body.dataset.phase = phase;
    devices.element.disabled = phase !== "idle";
    close.disabled = phase === "sending";
    button.className = phase === "sending" ? "secondary" : "primary";
    button.textContent = phase === "sending" ? "Cancel" : "Send";
    button.disabled = phase === "sent" || (phase === "sending" && !flow.cancellable) || (phase === "idle" && devices.selectedIds().length === 0);
    fill(status, describe(flow));
    if (phase === "sent") setTimeout(() => root.closeWindow(), showTimeMs);
  }

  on("deactivate.panel", closeUnlessSending);
  addEventListener("keydown", ({ key }) => key === "Escape" && closeUnlessSending());

  document.body.className = "send-page";
  fill(document.body,
    el("header", { onmousedown: dragWindow }, el("h1", null, "Send to my devices"), close),
    fileRow(basicInfo),
    devices.element,
    status,
    el("footer", null, el("button.link", { onclick: () => sendApi.showRelvane() }, "Open Relvane"), button));
  render();

  await reportReady(sendApi);
  await devices.refresh();
  await sendApi.hideSkeletonLoad();
  await sendApi.setWebFocus();
  (button.disabled ? devices.element.querySelector("input") : button)?.focus();
}

function fileRow({ fileName, filePath, fileSize }) {
  const name = fileName || fileNameOf(filePath ?? "");
  return el(".file", null,
    fileIcon(name),
    el(".about", null, el(".file-name", { title: name }, name), fileSize !== undefined && el(".details", null, formatSize(fileSize))));
}

function describe({ phase, problem }) {
  // The module tells this page that an upload runs, but not how far it is.
  if (phase === "sending") return [el("span.details", null, "Sending…"), el(".activity", { role: "progressbar" })];
  if (phase === "sent") return el("p.success", null, icon("check"), "Sent");
  if (problem === problems.cancelled) return el("p.remark", null, problem);
  return problem && el("p.problem", null, icon("alert"), el("span", null, problem));
}
