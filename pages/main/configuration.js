// What the suite's cloud configures. The module reads it two seconds after its own start, which
// comes before the page's, and answers with defaults until then.
const settlingMs = 3000;

const settled = new Promise((resolve) => setTimeout(resolve, settlingMs));

/** Resolves once the module answers with the configured values rather than its defaults. */
export function afterConfiguration() {
  return settled;
}
