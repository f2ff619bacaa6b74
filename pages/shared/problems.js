// What went wrong, in plain words and with the way out.
export const problems = {
  tooLarge: "This file is too large to send. Compress or split it and try again.",
  tooLargeAndAlone: "Too large for the cloud. It can go directly once another device is online.",
  offline: "You are offline. Send it again once you are connected.",
  fileGone: "The file was moved or deleted. Put it back and try again.",
  notAFile: "This is a folder. Pack it into an archive to send it.",
  unreadable: "The file could not be read. Check that you may open it, then try again.",
  changed: "The file changed while it was being sent. Save it, then send it again.",
  notSent: "Not sent. Check your connection and try again.",
  cancelled: "Cancelled.",
  directOnly: "Too large for the cloud, so only devices that are online now get it.",
  notKept: "It could not be stored for devices that are away.",
  expired: "This file has expired. Send it again from the other device.",
  downloadOffline: "You are offline. Download it once you are connected.",
  downloadFailed: "The download stopped. Check your connection and free disk space, then try again.",
  receivedFileGone: "The file was moved or deleted from this device.",
  directOff: "Sending directly to one device is switched off.",
};

/** For the "error" of a send that did not start. */
export function sendProblem(error) {
  const reasons = { 1: problems.tooLarge, 2: problems.offline, 3: problems.fileGone, 4: problems.directOff, 5: problems.notAFile };
  return reasons[error] ?? problems.notSent;
}

/** For the "error" of an upload that failed. */
export function uploadProblem(error) {
  return { 2: problems.offline, 3: problems.unreadable, 4: problems.changed }[error] ?? problems.notSent;
}
