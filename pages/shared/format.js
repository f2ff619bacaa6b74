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

/** The time of day, after the date unless that is today. */
export function formatTime(milliseconds) {
  const time = new Date(milliseconds);
  if (Number.isNaN(time.getTime())) return "";
  const yesterday = new Date();
  yesterday.setDate(yesterday.getDate() - 1);

  if (time.toDateString() === new Date().toDateString()) return clock.format(time);
  const day = time.toDateString() === yesterday.toDateString() ? "Yesterday" : calendar.format(time);
  return `${day}, ${clock.format(time)}`;
}

export function fileNameOf(path) {
  return path.slice(path.lastIndexOf("/") + 1);
}
