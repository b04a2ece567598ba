import * as m from "./m.js";
const v = await m.load();
for await (const x of m.items()) { if (x) await x; }
export default await Promise.all([v]);
async function f() { await v; }
