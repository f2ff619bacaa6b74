// The ways by which a file is being sent at once, and those of them that have stopped.
import { on } from "../shared/bridge.js";
import { el } from "../shared/dom.js";
import { conversation } from "./conversation.js";
import { devices } from "./devices.js";

/** The soft bus names a direct way by the device at its end. */
const storeWays = { temp: "through temporary storage", cloud: "through your cloud" };

export function startFollowingChannels() {
  on("channel.state", ({ msgId, count, lose = [] }) => conversation.update(msgId, { ways: { count, lost: lose } }));
}

/** A line for a message on its way by more than one way, if it is one. */
export function channelLine({ active, ways }) {
  if (!active || !ways || ways.count < 2) return null;
  const { count, lost } = ways;
  if (lost.length === 0) return el("p.channels", null, `On ${count} ways at once`);
  const goingOn = count - lost.length;
  const rest = goingOn > 0 ? ` ${goingOn} of ${count} ways ${goingOn === 1 ? "goes" : "go"} on.` : "";
  return el("p.channels", null, `Stopped: ${lost.map(wayName).join(", ")}.${rest}`);
}

function wayName(channel) {
  const device = devices().find(({ id }) => id === channel);
  return storeWays[channel] ?? `directly to ${device?.name ?? "another device"}`;
}
