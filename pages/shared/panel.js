// What both pages owe to the window around them.
import { root } from "./bridge.js";

export function followTheme() {
  const apply = async () => {
    const { dark } = await root.getAppearance();
    document.documentElement.dataset.theme = dark ? "dark" : "light";
  };
  clientAPI.on("event.skin.change", apply);
  return apply();
}

/** Reports the page ready, and from then on alive. */
export async function reportReady(api) {
  await api.pageReady();
  const { result: seconds } = await api.getQvdHeartbeatTimeoutSec();
  const interval = Math.max(seconds, 1) * 1000;
  await api.regHeartbeatMonitor({ interval });
  setInterval(() => api.heartbeat(), interval / 2);
}

/** A mousedown listener for the part of the page by which the frameless window is moved. */
export function dragWindow(event) {
  if (event.button === 0 && !event.target.closest("button")) root.startWindowDrag();
}
