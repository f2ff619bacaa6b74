// Fills the conversation from the module: older pages on request, new messages as they arrive.
import { on } from "../shared/bridge.js";
import { MsgState, relvane } from "./api.js";
import { conversation } from "./conversation.js";
import { isOwn } from "./devices.js";

const pageSize = 20;
const keptPages = 3;
const newest = "0";
const patienceMs = 15000;

/** From this message on the conversation has no holes. */
let oldestId = newest;
let highestSeqId = 0;
let reachedStart = false;

// An answer does not say which query it belongs to, so the queries run one after the other.
let queue = Promise.resolve();
let takeAnswer = null;

export function startHistory() {
  on("query.msg", ({ msgs }) => (takeAnswer ? takeAnswer(msgs) : msgs.forEach(take)));
  on("recv.msg", receive);
}

export function hasOlder() {
  return !reachedStart;
}

export function loadOlder() {
  return enqueue(async () => {
    const page = await queryBefore(oldestId);
    if (page) continueFrom(page);
  });
}

/**
 * Keeps the newest messages only, as many as a few pages. The engine lays out and paints the whole
 * list for each new message, so a long one would hold up the next. Scrolling back brings the
 * others again.
 */
export function forgetOlder() {
  return enqueue(async () => {
    const { messages } = conversation;
    if (messages.length <= keptPages * pageSize) return;
    const first = messages[messages.length - keptPages * pageSize];
    conversation.forget(({ order, active }) => order < first.order && !active);
    oldestId = first.msgId;
    reachedStart = false;
  });
}

/** After a time offline: messages may be missing at the end, and more may be found at the start. */
export function catchUp() {
  reachedStart = false;
  return fillBefore(newest);
}

/** Asks for no older page afterwards: the module may answer before it has cleared its store. */
export async function clearHistory() {
  if (!(await relvane.clearAllMsg()).result) return;
  reachedStart = true;
  conversation.delete(() => true);
}

function receive(record) {
  const followsGap = highestSeqId > 0 && record.seqId > highestSeqId + 1;
  // The suite's share menu and cloud files put messages here that are only just being sent.
  const beingSent = isOwn(record) && !record.seqId && [MsgState.none, MsgState.sending].includes(record.state);
  take(beingSent ? { ...record, state: MsgState.sending, active: !conversation.get(record.msgId) } : record);
  if (followsGap) fillBefore(record.msgId);
}

function take(record) {
  highestSeqId = Math.max(highestSeqId, record.seqId);
  conversation.merge(record);
}

/** Closes a gap. When one page does not reach across it, paging goes on from that page. */
function fillBefore(msgId) {
  return enqueue(async () => {
    const limit = msgId === newest ? null : BigInt(msgId);
    const shown = conversation.messages.filter(({ order }) => limit === null || order < limit);
    const page = await queryBefore(msgId);
    if (!page) return;
    const reachesAcross = shown.some((message) => message.msgId === page[0]?.msgId);
    if (oldestId !== newest && (page.length < pageSize || reachesAcross)) return;
    if (page.length === pageSize)
      conversation.forget(({ order, active }) => order < BigInt(page[0].msgId) && !active);
    continueFrom(page);
  });
}

function continueFrom(page) {
  oldestId = page[0]?.msgId ?? oldestId;
  reachedStart = page.length < pageSize;
}

/** The page of messages before that one, oldest first and merged in; null when none came. */
async function queryBefore(curMsgId) {
  const page = await new Promise((resolve) => {
    takeAnswer = resolve;
    setTimeout(resolve, patienceMs, null);
    relvane.queryMsglist({ curMsgId, count: pageSize, queryType: 0 });
  });
  takeAnswer = null;
  page?.sort((a, b) => Number(BigInt(a.msgId) - BigInt(b.msgId))).forEach(take);
  return page;
}

function enqueue(job) {
  queue = queue.then(job).catch(console.error);
  return queue;
}
