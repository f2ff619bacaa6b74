// The page's way to the module. The web view provides `clientAPI` before the first script runs.

/** The methods of a page handler as functions: `handler("relvane").sendMsg({ ... })`. */
export function handler(name) {
  return new Proxy({}, { get: (_, method) => (args = {}) => clientAPI.call(name, method, args) });
}

export const root = handler("");
export const softBus = handler("softbus.communicator");

/** Listens to one of the feature's events, named without "event.softbuss.". */
export function on(name, listener) {
  clientAPI.on(`event.softbuss.${name}`, listener);
}

/** Paths and clipboard texts arrive as the Base64 of their UTF-8. */
export function decodeText(base64) {
  return new TextDecoder().decode(Uint8Array.from(atob(base64), (byte) => byte.charCodeAt(0)));
}

export const SendResult = { success: 1, failure: 2 };
export const DeviceStatus = { online: 1 };
