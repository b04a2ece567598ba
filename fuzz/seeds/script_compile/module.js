import x, { y as z } from "./m.js";
export default async function* g() { for await (const v of x) yield* z(v); }
label: for (;;) { break label; }