// Texts, file names and device names come from peers. Everything is built through `el`, which
// takes a string as text and never as markup.

/**
 * `el("button.primary", { onclick }, "Send")`. Properties that begin with "on" are listeners, the
 * others attributes. Children and attributes that are false, null or undefined are left out.
 */
export function el(selector, properties, ...children) {
  const dot = selector.indexOf(".");
  const element = document.createElement((dot < 0 ? selector : selector.slice(0, dot)) || "div");
  if (dot >= 0) element.className = selector.slice(dot + 1).replaceAll(".", " ");
  for (const name in properties) {
    const value = properties[name];
    if (name.startsWith("on")) element.addEventListener(name.slice(2), value);
    else if (isPresent(value)) element.setAttribute(name, value === true ? "" : value);
  }
  return append(element, children);
}

/** Replaces the element's children, by the rules of `el`. */
export function fill(element, ...children) {
  element.textContent = "";
  return append(element, children);
}

// A page of history builds many messages of many elements each, so neither this nor `el` makes
// lists of the children or the properties along the way.
function append(element, children) {
  for (const child of children) {
    if (Array.isArray(child)) append(element, child);
    else if (isPresent(child)) element.append(child);
  }
  return element;
}

function isPresent(value) {
  return value !== false && value !== null && value !== undefined;
}
