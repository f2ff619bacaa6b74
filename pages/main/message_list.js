// The scrolling conversation. It is laid out from the bottom, so older pages come in without a jump.
import { el } from "../shared/dom.js";
import { icon } from "../shared/icons.js";
import { offerAddDevice } from "./add_device.js";
import { relvane } from "./api.js";
import { conversation } from "./conversation.js";
import { deviceEvents, isOwn, senderOf } from "./devices.js";
import { catchUp, forgetOlder, hasOlder, loadOlder } from "./history.js";
import { createMessageView, renderMessage, renderProgress } from "./message_view.js";

const loadMarginPx = 200;
/**
 * The newest rows are always laid out in full. Older ones are settled as new ones arrive, and the
 * engine skips them while they are out of sight. A new row that was settled would be laid out twice
 * in its first frame: once skipped, and once more when found in sight. Rows of history are not
 * settled either, nor those that a page of it pushes on: counted at a guessed height where the user
 * scrolls to, they made the start seem near still, and paging went on to the end.
 */
const unsettledRows = 12;

export function createMessageList() {
  const views = new Map();
  const list = el("ol.messages", { role: "log", "aria-label": "Messages" });
  const empty = emptyState();
  const scroller = el(".scroller", { tabindex: 0, onscroll }, el(".content", null, list, empty));
  const news = el("button.news", { hidden: true, onclick: scrollToEnd }, "New messages", icon("chevron"));
  let loading = false;
  let loadedOnce = false;
  // Kept from the last scroll: asked for after each new message, the position would make the
  // engine lay out the whole list once a message, and a quick run of them would fall behind.
  let atEnd = true;

  const isAtEnd = () => scroller.scrollTop > -40;
  const isNearStart = () => scroller.scrollHeight - scroller.clientHeight + scroller.scrollTop < loadMarginPx;
  const showEmptyState = () => (empty.hidden = !loadedOnce || views.size > 0);

  function scrollToEnd() {
    scroller.scrollTop = 0;
  }

  /** Once a frame, however many messages came in it. */
  const scrollToEndSoon = coalesced(requestAnimationFrame, () => {
    scrollToEnd();
    forgetOlderSoon();
  });
  /**
   * After the frame: rows taken off in it would be laid out a second time before it is drawn, and
   * a message that arrives meanwhile waits for the whole frame. Only behind the user's back:
   * someone reading back keeps what they scrolled to.
   */
  const forgetOlderSoon = coalesced(setTimeout, () => atEnd && forgetOlder());

  function onscroll() {
    atEnd = isAtEnd();
    if (atEnd) news.hidden = true;
    fillUpwards();
  }

  /** Once all that go together are off: the position costs a layout each time it is asked for. */
  const fillUpwardsSoon = coalesced(setTimeout, fillUpwards);

  async function fillUpwards() {
    if (loading) return;
    loading = true;
    // A hidden window has no layout, in which every position would count as near the start.
    while (hasOlder() && (!loadedOnce || (scroller.clientHeight > 0 && isNearStart()))) {
      await loadOlder();
      loadedOnce = true;
      showEmptyState();
    }
    loading = false;
  }

  conversation.on("add", (message) => {
    const next = conversation.next(message);
    views.set(message, list.insertBefore(createMessageView(message), views.get(next) ?? null));
    showEmptyState();
    if (next || !loadedOnce) return;
    list.children[list.children.length - 1 - unsettledRows]?.classList.add("settled");
    if (isOwn(message) || atEnd) scrollToEndSoon();
    else news.hidden = false;
  });
  conversation.on("change", (message) => renderMessage(views.get(message), message));
  conversation.on("progress", (message) => renderProgress(views.get(message), message));
  conversation.on("remove", (message) => {
    views.get(message).remove();
    views.delete(message);
    showEmptyState();
    fillUpwardsSoon();
  });

  deviceEvents.addEventListener("change", () => {
    for (const [message, view] of views) {
      if (view.querySelector(".sender")?.textContent !== senderOf(message).name) renderMessage(view, message);
    }
  });
  deviceEvents.addEventListener("reconnect", () => catchUp().then(fillUpwards));
  addEventListener("resize", fillUpwards);

  queueMicrotask(fillUpwards);
  return el("main.conversation", null, scroller, news);
}

/** A job that `schedule` runs once, however often it is asked for before then. */
function coalesced(schedule, job) {
  let wanted = false;
  return () => {
    if (wanted) return;
    wanted = true;
    schedule(() => {
      wanted = false;
      job();
    });
  };
}

function emptyState() {
  return el(".empty", { hidden: true },
    el("span.emblem", null, icon("exchange")),
    el("h2", null, "Send something to your devices"),
    el("p", null, "Write a note below or drop a file here. Devices that are away get it when they come back."),
    offerAddDevice(el("button.secondary", { onclick: () => relvane.addMobileDevice() }, icon("plus"), "Add a device")));
}
