import "./styles/base.css";
import "./styles/overlays.css";
import "./styles/main.css";
import "./styles/messages.css";
import "./styles/send.css";

import { startMainPage } from "./main/main_page.js";
import { startSendPage } from "./send/send_page.js";
import { followTheme } from "./shared/panel.js";

followTheme().then(location.hash === "#/send" ? startSendPage : startMainPage);
