import { SendResult, handler, on } from "../shared/bridge.js";
import { problems, sendProblem, uploadProblem } from "../shared/problems.js";

export const sendApi = handler("relvane.sendmydevice");

/**
 * The sending of the panel's one file. `phase` is "idle", "sending" or "sent"; `problem` says why
 * the last try ended back in "idle". A send can be cancelled once the module has named it.
 */
export class SendFlow {
  constructor(onChange) {
    this.onChange = onChange;
    this.phase = "idle";
    this.problem = null;
    this.msgId = null;

    this.follow("sendMsg.result", ({ result }) =>
      result === SendResult.success ? this.enter("sent") : this.enter("idle", problems.notSent));
    this.follow("upload.error", ({ error }) => this.enter("idle", uploadProblem(error)));
    this.follow("upload.cancel", () => this.enter("idle", problems.cancelled));

    // What the cloud took before Cancel reaches the other devices all the same, and the module
    // stores it as sent: so says the panel, rather than offer to send it twice.
    on("sendMsg.result", ({ msgId, result }) => {
      const taken = result === SendResult.success && msgId === this.msgId;
      if (taken && this.problem === problems.cancelled) this.enter("sent");
    });
  }

  async send(deviceIds) {
    this.msgId = null;
    this.enter("sending");
    const { result, msgId, error } = await sendApi.sendSelectDevice({ selectDeviceId: deviceIds, triggerMethod: "select" });
    this.msgId = msgId;
    if (!result) this.enter("idle", sendProblem(error));
    else this.onChange();
  }

  get cancellable() {
    return this.phase === "sending" && Boolean(this.msgId);
  }

  cancel() {
    if (this.cancellable) sendApi.cancelSend({ msgId: this.msgId });
  }

  /** The events of every send reach this page. */
  follow(name, react) {
    on(name, (event) => {
      if (this.phase === "sending" && event.msgId === this.msgId) react(event);
    });
  }

  enter(phase, problem = null) {
    Object.assign(this, { phase, problem });
    this.onChange();
  }
}
