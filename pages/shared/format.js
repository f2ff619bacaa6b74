// A locale that the browser cannot parse, such as "c", would make every formatter throw.
const locale = /^[a-z]{2,3}(-[a-z0-9]+)*$/i.test(navigator.language) ? navigator.language : "en";
const clock = new Intl.DateTimeFormat(locale, { hour: "numeric", minute: "2-digit" });
const calendar = new Intl.DateTimeFormat(locale, { day: "numeric", month: "short", year: "numeric" });

export function formatSize(bytes) {
  const units = ["B", "KB", "MB", "GB", "TB"];
  let size = Math.max(0, Number(bytes) || 0);
  let unit = 0;
  for (; size >= 1024 && unit < units.length - 1; ++unit) size /= 1024;
  return `${Number(size.toFixed(size < 100 ? 1 : 0))} ${units[unit]}`;
}

// Formatting a time takes about as long as building the rest of its message, and a list holds many
// messages of one day, and often of one minute.
const clockTexts = new Map();
const calendarTexts = new Map();
const rememberedTexts = 1000;

function remembered(texts, key, format) {
  if (!texts.has(key)) {
    if (texts.size >= rememberedTexts) texts.clear();
    texts.set(key, format());
  }
  return texts.get(key);
}

/** The time of day, after the date unless that is today. */
export function formatTime(milliseconds) {
  const time = new Date(milliseconds);
  if (Number.isNaN(time.getTime())) return "";
  const day = time.toDateString();
  const today = new Date();
  const yesterday = new Date(today);
  yesterday.setDate(yesterday.getDate() - 1);

  const clockText = remembered(clockTexts, Math.floor(time.getTime() / 60000), () => clock.format(time));
  if (day === today.toDateString()) return clockText;
  const dayText = day === yesterday.toDateString() ? "Yesterday" : remembered(calendarTexts, day, () => calendar.format(time));
  return `${dayText}, ${clockText}`;
}

export function fileNameOf(path) {
  return path.slice(path.lastIndexOf("/") + 1);
}
