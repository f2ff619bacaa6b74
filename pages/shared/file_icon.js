import { el } from "./dom.js";

const suffixes = {
  archive: "7z bz2 gz rar tar tgz xz zip zst",
  audio: "aac flac m4a mp3 ogg opus wav",
  document: "doc docm docx dot dotm dotx odt rtf ult ulx uof",
  image: "bmp gif heic jpeg jpg png svg tif tiff wbmp webp",
  pdf: "pdf",
  presentation: "odp pot potm potx pps ppsm ppsx ppt pptm pptx sdt sdx",
  spreadsheet: "csv ods tb tbt xls xlsb xlsm xlsx xlt xltm xltx",
  text: "htm html json log md mht mhtml txt xml",
  video: "avi mkv mov mp4 webm",
};

const addresses = new Map();

/** Fetches the skin's file-format icons through the page's own handler. */
export async function loadFileIcons(api) {
  const kinds = [...Object.keys(suffixes), "other"];
  const { data } = await api.getSkinIcon({ icons: kinds.map((kind) => ({ name: `${kind}.svg` })) });
  for (const kind of kinds) addresses.set(kind, data?.[`${kind}.svg`]?.path);
}

/** Such as "image"; undefined for a suffix that is not known here. */
export function kindOf(fileName) {
  const suffix = /\.([^.]+)$/.exec(fileName)?.[1].toLowerCase();
  return Object.keys(suffixes).find((kind) => suffixes[kind].split(" ").includes(suffix));
}

export function fileIcon(fileName) {
  const src = addresses.get(kindOf(fileName) ?? "other");
  return src ? el("img.file-icon", { src, alt: "" }) : el("span.file-icon.plain");
}
