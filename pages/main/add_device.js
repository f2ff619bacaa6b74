// "Add a device" opens the suite's dialog, which the suite's cloud can switch off.
import { icon } from "../shared/icons.js";
import { relvane } from "./api.js";
import { afterConfiguration } from "./configuration.js";
import { menuItem } from "./overlays.js";

export async function mayAddDevice() {
  const { result, switch: on } = await relvane.getQvdAddMobileDeviceEmergencySwitch();
  return result && on;
}

/** The item for a menu, or null when adding is switched off. */
export async function addDeviceItem() {
  return (await mayAddDevice()) ? menuItem([icon("plus"), "Add a device"], () => relvane.addMobileDevice()) : null;
}

/** Shows the button once adding is known to be switched on. */
export function offerAddDevice(button) {
  button.hidden = true;
  afterConfiguration().then(mayAddDevice).then((on) => (button.hidden = !on));
  return button;
}
