// Texts, file names and device names come from peers. Everything is built through `el`, which
// takes a string as text and never as markup.

/**
 * `el("button.primary", { onclick }, "Send")`. Properties that begin with "on" are listeners, the
 * others attributes. Children and attributes that are false, null or undefined are left out.
 */
export function el(selector, properties, ...children) {
  const [tag, ...classes] = selector.split(".");
  const element = document.createElement(tag || "div");
  element.classList.add(...classes);
  for (const [name, value] of Object.entries(properties ?? {})) {
    if (name.startsWith("on")) element.addEventListener(name.slice(2), value);
    else if (isPresent(value)) element.setAttribute(name, value === true ? "" : value);
  }
  return fill(element, ...children);
}

/** Replaces the element's children, by the rules of `el`. */
export function fill(element, ...children) {
  element.replaceChildren(...children.flat().filter(isPresent));
  return element;
}

function isPresent(value) {
  return value !== false && value !== null && value !== undefined;
}
