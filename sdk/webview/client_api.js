// The page's end of the bridge. It runs before the page's first script, in one scope with Qt's
// qwebchannel.js.
function installClientApi(globalName) {
  // A late reply to the document before a reload must not match a call of this one.
  const documentId = crypto.getRandomValues(new Uint32Array(2)).join("-");
  let lastCall = 0;
  const calls = new Map();
  const listeners = new Map();

  // One listener's exception is reported, and stops neither the others nor the channel.
  function notify(listener, value) {
    try {
      listener(value);
    } catch (error) {
      setTimeout(() => { throw error; });
    }
  }

  function parsePayload(text) {
    try {
      return JSON.parse(text);
    } catch {
      return text;
    }
  }

  function onReplied(id, text) {
    const call = calls.get(id);
    if (!call) return;
    const reply = JSON.parse(text);
    call.resolve(reply);
    if (call.eachReply) notify(call.eachReply, reply);
    else calls.delete(id);
  }

  function onRefused(id) {
    const call = calls.get(id);
    calls.delete(id);
    call?.reject(new Error(`No page method "${call.method}" in handler "${call.handler}"`));
  }

  function onEvent(name, text) {
    for (const listener of [...(listeners.get(name) ?? [])]) notify(listener, parsePayload(text));
  }

  // Calls wait here for the channel, and keep their order.
  const connected = new Promise(resolve => {
    new QWebChannel(qt.webChannelTransport, ({ objects: { bridge } }) => {
      bridge.replied.connect(onReplied);
      bridge.refused.connect(onRefused);
      bridge.eventRaised.connect(onEvent);
      resolve(bridge);
    });
  });

  window[globalName] = Object.freeze({
    // Resolves with the first reply; `eachReply` gets every reply, the first included.
    call(handler, method, args = {}, eachReply = undefined) {
      return new Promise((resolve, reject) => {
        const id = `${documentId}:${++lastCall}`;
        const jsonArgs = JSON.stringify(args ?? {});
        calls.set(id, { handler, method, resolve, reject, eachReply });
        connected.then(bridge => bridge.call(id, String(handler), String(method), jsonArgs));
      });
    },

    // Returns a function that removes the listener.
    on(name, listener) {
      if (!listeners.has(name)) listeners.set(name, new Set());
      listeners.get(name).add(listener);
      return () => { listeners.get(name).delete(listener); };
    },

    // The engine would read a custom scheme's encoded path as a host name, and drop the request.
    imageUrl(url) {
      return url.replace(/^(?!(?:https?|file):)([a-z][a-z0-9+.-]*):\/\//i, "$1:///");
    },
  });
}
