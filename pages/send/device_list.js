import { DeviceStatus, on, softBus } from "../shared/bridge.js";
import { el, fill } from "../shared/dom.js";
import { deviceIcon } from "../shared/icons.js";

const everyStatus = 0;

/** The user's other devices, each with a box to tick. */
export class DeviceList {
  constructor(thisDeviceId, onChange) {
    this.thisDeviceId = thisDeviceId;
    this.onChange = onChange;
    this.element = el("fieldset.device-list", { "aria-label": "Devices", onchange: onChange });

    on("devicestatus.change", () => this.refresh());
    clientAPI.on("event.softbus.currentDeviceOnlineChange", () => this.refresh());
    softBus.listenCurrentDeviceOnlineChange();
  }

  selectedIds() {
    return [...this.element.querySelectorAll("input:checked")].map((box) => box.value);
  }

  async refresh() {
    const { success, data: response } = await softBus.getDeviceInfoList({ deviceStatus: everyStatus });
    const reached = success && response.code === 0;
    const others = reached ? response.data.devices.filter((device) => device.identify_info.device_id !== this.thisDeviceId) : [];
    others.sort((a, b) => a.status - b.status);

    const selected = this.selectedIds();
    const tickOnlyOne = others.length === 1 && !this.element.querySelector("input");
    const rows = others.map((device) => row(device, tickOnlyOne || selected.includes(device.identify_info.device_id)));
    const why = reached
      ? "You have no other devices yet. Open Relvane to add one."
      : "You are offline. Your devices appear here once you are connected.";
    fill(this.element, rows.length > 0 ? rows : el("p.nobody", null, why));
    this.onChange();
  }
}

function row({ identify_info: identity, client_info: client, status }, checked) {
  const online = status === DeviceStatus.online;
  return el("label.device-choice", null,
    el("input", { type: "checkbox", value: identity.device_id, checked }),
    el("span.avatar", null, deviceIcon(client.type)),
    el("span.about", null,
      el("span.name", null, identity.device_name || "Unnamed device"),
      el("span.details", null, el(online ? "span.presence.online" : "span.presence"), online ? "Online" : "Away, gets it later")));
}
