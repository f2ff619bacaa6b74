import { root } from "../shared/bridge.js";
import { el, fill } from "../shared/dom.js";
import { deviceIcon, icon, iconButton } from "../shared/icons.js";
import { dragWindow } from "../shared/panel.js";
import { addDeviceItem } from "./add_device.js";
import { relvane } from "./api.js";
import { deviceEvents, devices, isConnected } from "./devices.js";
import { showMainMenu } from "./main_menu.js";
import { menuItem, showMenu } from "./overlays.js";
import { pickDevice } from "./send_to_device.js";

const namesInTitleBar = 2;

export function createTitleBar() {
  const summary = el("button.devices", { title: "Your devices", onclick: () => showDevices(summary) });
  const offline = el("p.offline", { role: "status" }, "You are offline. Your history is here; sending works again once you are connected.");
  const menu = iconButton("more", "Menu", () => showMainMenu(menu.getBoundingClientRect()));

  const render = () => {
    offline.hidden = isConnected();
    fill(summary, summarize(devices().filter(({ isThis }) => !isThis)), icon("chevron"));
  };
  deviceEvents.addEventListener("change", render);
  render();

  return [
    el("header.title-bar", { onmousedown: dragWindow },
      el("h1", null, "Relvane"),
      summary,
      menu,
      el("span.separator"),
      iconButton("minimize", "Minimise", () => root.minimizeWindow()),
      iconButton("close", "Close", () => root.closeWindow())),
    offline,
  ];
}

function summarize(others) {
  if (others.length === 0) return el("span.chip", null, "No other devices yet");
  const rest = others.length - namesInTitleBar;
  return [
    ...others.slice(0, namesInTitleBar).map((device) => el("span.chip", null, presence(device), el("span.name", null, device.name))),
    rest > 0 && el("span.chip", null, `+${rest}`),
  ];
}

function presence({ online }) {
  return el(online ? "span.presence.online" : "span.presence", { role: "img", "aria-label": online ? "Online" : "Away" });
}

async function showDevices(anchor) {
  const [addDevice, direct] = await Promise.all([addDeviceItem(), relvane.isNearfieldEnable()]);
  const rows = devices().map((device) =>
    el(".device-row", null,
      el("span.avatar", null, deviceIcon(device.type)),
      el("span.name", null, device.name),
      el("span.details", null, device.isThis ? "This device" : device.online ? "Online" : "Away"),
      presence(device)));
  // A file for one device goes only directly.
  const sendToOne = direct.result && rows.length > 1 &&
    menuItem([icon("exchange"), "Send a file to one device…"], () => pickDevice(anchor.getBoundingClientRect()));
  showMenu(anchor.getBoundingClientRect(), [
    ...rows,
    rows.length > 0 && (sendToOne || addDevice) && el("hr"),
    sendToOne,
    addDevice,
  ]);
}
