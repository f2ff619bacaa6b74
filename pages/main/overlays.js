// What lies over the page for a moment: menus, questions, tips and toasts.
import { el, fill } from "../shared/dom.js";
import { iconButton } from "../shared/icons.js";

const toastMs = 4000;
const marginPx = 8;

/** Shows the content beside the anchor, a rectangle, until a choice, Escape or a click elsewhere. */
export function showMenu(anchor, content) {
  const menu = el(".menu", { role: "menu", tabindex: -1, onkeydown: (event) => moveFocus(menu, event) }, content);
  const dialog = showModal("dialog.backdrop", menu);
  dialog.addEventListener("click", (event) => {
    if (event.target === dialog || event.target.closest("[role=menuitem]")) dialog.close();
  }, { capture: true });
  dialog.addEventListener("contextmenu", (event) => {
    event.preventDefault();
    dialog.close();
  });

  const { width, height } = menu.getBoundingClientRect();
  const fitsRight = anchor.left + width + marginPx <= innerWidth;
  const fitsBelow = anchor.bottom + height + 2 * marginPx <= innerHeight;
  menu.style.left = `${Math.max(marginPx, fitsRight ? anchor.left : anchor.right - width)}px`;
  menu.style.top = `${Math.max(marginPx, fitsBelow ? anchor.bottom + 4 : anchor.top - height - 4)}px`;
  menu.focus();
}

export function menuItem(content, onclick) {
  return el("button.menu-item", { role: "menuitem", onclick }, content);
}

/** Resolves to whether the user agreed. */
export function ask({ title, content, agree, dangerous = false }) {
  const answer = (value) => () => dialog.close(value);
  const cancelButton = el("button.secondary", { onclick: answer("") }, "Cancel");
  const agreeButton = el(dangerous ? "button.primary.danger" : "button.primary", { onclick: answer("yes") }, agree);
  const dialog = showModal("dialog.question", el("h2", null, title), content, el("footer", null, cancelButton, agreeButton));
  (dangerous ? cancelButton : agreeButton).focus();
  return new Promise((resolve) => dialog.addEventListener("close", () => resolve(dialog.returnValue === "yes")));
}

/**
 * A tip points at the anchor, an element, and leaves the page usable. It offers its choices, each
 * as [label, value], and resolves to the value of the one taken, or to "" when it is dismissed.
 */
export function showTip(anchor, { title, text, choices }) {
  const tip = el("section.tip", { role: "dialog", "aria-label": title });
  const answered = new Promise((resolve) => {
    const answer = (value) => () => {
      tip.remove();
      resolve(value);
    };
    const buttons = choices.map(([label, value], index) =>
      el(index === 0 ? "button.primary" : "button.secondary", { onclick: answer(value) }, label));
    fill(tip,
      el("header", null, el("h2", null, title), iconButton("close", "Dismiss", answer(""))),
      el("p", null, text),
      el("footer", null, ...buttons.reverse()));
  });
  document.body.appendChild(tip);

  const target = anchor.getBoundingClientRect();
  const width = tip.getBoundingClientRect().width;
  const left = Math.min(Math.max(marginPx, target.left + target.width / 2 - width / 2), innerWidth - width - marginPx);
  tip.style.left = `${left}px`;
  tip.style.top = `${target.bottom + 10}px`;
  tip.style.setProperty("--arrow-left", `${target.left + target.width / 2 - left}px`);
  return answered;
}

export function toast(text) {
  const stack = document.querySelector(".toasts") ?? document.body.appendChild(el(".toasts", { role: "status" }));
  const line = stack.appendChild(el("p.toast", null, text));
  setTimeout(() => line.remove(), toastMs);
}

/** A modal dialog keeps the keyboard inside and closes on Escape. */
function showModal(selector, ...content) {
  const opener = document.activeElement;
  const dialog = document.body.appendChild(el(selector, null, ...content));
  dialog.addEventListener("close", () => {
    dialog.remove();
    if (!document.querySelector("dialog[open]")) opener?.focus();
  });
  dialog.showModal();
  return dialog;
}

function moveFocus(menu, event) {
  const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
  if (!step) return;
  event.preventDefault();
  const items = [...menu.querySelectorAll("button")];
  const current = items.indexOf(document.activeElement);
  const start = current < 0 && step < 0 ? 0 : current;
  items[(start + step + items.length) % items.length]?.focus();
}
