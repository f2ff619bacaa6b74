// Offers, each only as often as the module allows, what a user would not look for: where Relvane
// is on the phone, and a desktop shortcut. One at a time, as the one would cover the other.
import { SendResult, on } from "../shared/bridge.js";
import { el } from "../shared/dom.js";
import { icon, iconButton } from "../shared/icons.js";
import { relvane } from "./api.js";
import { afterConfiguration } from "./configuration.js";
import { createShortcut } from "./main_menu.js";
import { showTip } from "./overlays.js";

const ShortcutOffer = { onOpening: "open_relvane", afterSend: "send_msg" };

let offered = Promise.resolve();

export function startTips() {
  offer(offerPhoneGuide);
  afterConfiguration().then(() => offer(() => offerShortcut(ShortcutOffer.onOpening)));
  on("sendMsg.result", ({ result }) => {
    if (result === SendResult.success) afterConfiguration().then(() => offer(() => offerShortcut(ShortcutOffer.afterSend)));
  });
}

function offer(tip) {
  offered = offered.then(tip).catch(console.error);
}

/** A band under the title bar, so that it covers nothing. */
async function offerPhoneGuide() {
  if ((await relvane.getPhoneFileGuideFlag()).result) return;
  const choice = await new Promise((resolve) => {
    const answer = (value) => () => {
      guide.remove();
      resolve(value);
    };
    const guide = el("section.guide", { "aria-label": "Relvane on your phone" },
      icon("phone"),
      el("p", null, el("strong", null, "Relvane is on your phone too. "), "What you send from here arrives in the Ulvex app."),
      el("button.link", { onclick: answer("look") }, "Show me where"),
      iconButton("close", "Dismiss", answer("")));
    document.querySelector(".title-bar").after(guide);
  });
  relvane.setPhoneFileGuideFlag({ flag: true });
  if (choice === "look") relvane.lookPhoneRelvanePosition();
}

async function offerShortcut(from) {
  if ((await relvane.resolveDesktopShortCut()).result) return;
  if (!(await relvane.isShowAddShortcutPop({ from })).result) return;
  const choice = showTip(document.querySelector(".title-bar [aria-label=Menu]"), {
    title: "Open Relvane from your desktop",
    text: "A shortcut on the desktop brings you here without the suite.",
    choices: [["Add shortcut", "add"], ["Not now", ""]],
  });
  relvane.setAddShortcutPopShowTime({ from });
  if ((await choice) === "add") await createShortcut();
}
