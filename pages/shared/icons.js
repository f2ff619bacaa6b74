import { el } from "./dom.js";

// Outlines on a grid of 20 by 20.
const outlines = {
  alert: "M10 2.5a7.5 7.5 0 1 0 0 15 7.5 7.5 0 0 0 0-15zM10 6.5v4M10 13.5h.01",
  attach: "M16 9.5l-6 6a3.9 3.9 0 0 1-5.5-5.5L11 3.6a2.6 2.6 0 0 1 3.7 3.7L8.4 13.5a1.3 1.3 0 0 1-1.9-1.9L12 6.2",
  check: "M4.5 10.5l3.5 3.5 7.5-8",
  chevron: "M6 8l4 4 4-4",
  clock: "M10 2.5a7.5 7.5 0 1 0 0 15 7.5 7.5 0 0 0 0-15zM10 6v4.2l2.8 1.6",
  close: "M5 5l10 10M15 5L5 15",
  computer: "M4 5h12v8H4zM2 15.5h16",
  exchange: "M3.5 7h12l-3-3M16.5 13h-12l3 3",
  folder: "M2.5 5a1 1 0 0 1 1-1h4l2 2.2h7a1 1 0 0 1 1 1V15a1 1 0 0 1-1 1h-13a1 1 0 0 1-1-1z",
  minimize: "M4.5 10h11",
  more: "M4.5 10a.5.5 0 1 0 0-.01zM9.5 10a.5.5 0 1 0 0-.01zM14.5 10a.5.5 0 1 0 0-.01z",
  phone: "M7 2.5h6a1 1 0 0 1 1 1v13a1 1 0 0 1-1 1H7a1 1 0 0 1-1-1v-13a1 1 0 0 1 1-1zM9.2 15h1.6",
  plus: "M10 4.5v11M4.5 10h11",
};

/**
 * A style sheet made here draws each outline, as a mask over the text's colour. An element of the
 * drawing's own for each icon would cost a message of the list more than all the rest of it.
 */
export function icon(name) {
  if (!outlinesDrawn) drawOutlines();
  return el("span.icon", { "data-icon": name, "aria-hidden": "true" });
}

let outlinesDrawn = false;

function drawOutlines() {
  const sheet = new CSSStyleSheet();
  for (const [name, outline] of Object.entries(outlines)) {
    const drawing = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20" fill="none" stroke="black" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"><path d="${outline}"/></svg>`;
    sheet.insertRule(`.icon[data-icon="${name}"] { -webkit-mask-image: url("data:image/svg+xml,${encodeURIComponent(drawing)}"); }`);
  }
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
  outlinesDrawn = true;
}

export function iconButton(name, label, onclick) {
  return el("button.icon-button", { title: label, "aria-label": label, onclick }, icon(name));
}

export function deviceIcon(deviceType) {
  return icon(/phone|mobile|pad|tablet/i.test(deviceType ?? "") ? "phone" : "computer");
}
