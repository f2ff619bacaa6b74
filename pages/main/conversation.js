import { MsgState, MsgType } from "./api.js";
import { isOwn } from "./devices.js";

/**
 * The messages that the page knows, oldest first and each once.
 *
 * A message is the module's record and, for this page's life only:
 *   active    a send or download of it runs now; a stored state may stem from an earlier run
 *   progress  percent
 *   problem   why it failed
 *   remark    what else the user should know
 *
 * Events: "add", "change", "progress" and "remove", each with the message as its detail.
 */
class Conversation extends EventTarget {
  constructor() {
    super();
    this.messages = [];
    this.byId = new Map();
    this.deletedIds = new Set();
  }

  get(msgId) {
    return this.byId.get(msgId);
  }

  /** Takes a record from the module. One that is known already only fills in what was missing. */
  merge(record) {
    if (record.type === MsgType.noMessagesHint || this.deletedIds.has(record.msgId)) return;
    const known = this.get(record.msgId);
    if (!known) return this.insert({ ...record, order: BigInt(record.msgId) });

    const missing = Object.entries(record).filter(([key, value]) => value && !known[key]);
    const changes = Object.fromEntries(missing);
    // A file that came directly is later announced with its place in the cloud.
    if (known.type === MsgType.nearFieldFile && record.fileId && record.type !== known.type)
      Object.assign(changes, { type: record.type, fileId: record.fileId });
    if (isOwn(known) && record.state === MsgState.sent && known.state !== record.state)
      changes.state = record.state;
    // A page of history mostly repeats what is shown; drawn again, each would hold up the next
    // message to arrive.
    if (Object.keys(changes).length > 0) this.update(record.msgId, changes);
  }

  /** Adds what the user has just sent at the end, whatever this device's clock says. */
  append(record) {
    const last = this.messages[this.messages.length - 1];
    const own = BigInt(record.msgId);
    this.insert({ ...record, order: last && last.order >= own ? last.order + BigInt(1) : own });
  }

  update(msgId, changes) {
    const message = this.get(msgId);
    if (message) this.announce("change", Object.assign(message, changes));
  }

  setProgress(msgId, progress) {
    const message = this.get(msgId);
    if (message) this.announce("progress", Object.assign(message, { progress }));
  }

  /** Takes messages off the page; paging may bring them back. */
  forget(matches) {
    const gone = this.messages.filter(matches);
    this.messages = this.messages.filter((message) => !matches(message));
    for (const message of gone) {
      this.byId.delete(message.msgId);
      this.announce("remove", message);
    }
  }

  /** Takes messages off the page for good, even if a record of one is still on its way. */
  delete(matches) {
    for (const { msgId } of this.messages.filter(matches)) this.deletedIds.add(msgId);
    this.forget(matches);
  }

  /** The message after this one, if any. */
  next(message) {
    const { messages } = this;
    for (let index = this.indexAfter(message.order - BigInt(1)); index < messages.length; ++index)
      if (messages[index] === message) return messages[index + 1];
    return undefined;
  }

  insert(message) {
    const index = this.indexAfter(message.order);
    this.messages.splice(index, 0, message);
    this.byId.set(message.msgId, message);
    this.announce("add", message);
  }

  /**
   * Where a message of that order goes: after all that come before it or with it. A page of
   * history goes in far from the end, in a list that grows with each page.
   */
  indexAfter(order) {
    let [low, high] = [0, this.messages.length];
    while (low < high) {
      const middle = (low + high) >> 1;
      if (this.messages[middle].order > order) high = middle;
      else low = middle + 1;
    }
    return low;
  }

  on(name, listener) {
    this.addEventListener(name, (event) => listener(event.detail));
  }

  announce(name, message) {
    this.dispatchEvent(new CustomEvent(name, { detail: message }));
  }
}

export const conversation = new Conversation();
