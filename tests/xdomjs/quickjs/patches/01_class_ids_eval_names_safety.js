// Eval code carries the name of the script that runs it, a job keeps its context alive, and a
// long chain of proxies asked whether it is an array throws instead of overflowing the stack,
// and the Unicode tables are read without misaligned loads.
import * as patched from "patched";

function assert(ok, message) {
    if (!ok) throw new Error("assertion failed: " + message);
}

const here = "01_class_ids_eval_names_safety.js";
const indirect = (0, eval)("new Error('indirect').stack");
assert(indirect.includes(here), "indirect eval stack names the script: " + indirect);
const direct = eval("new Error('direct').stack");
assert(direct.includes(here), "direct eval stack names the script: " + direct);

assert(patched.jobOutlivesContext(), "a job runs after its context was let go");
assert(eval("var asùnc = 7; asùnc") === 7, "identifiers beyond ASCII read the Unicode tables");

let chain = [];
for (let i = 0; i < 200000; i++) chain = new Proxy(chain, {});
let thrown = null;
try {
    Array.isArray(chain);
} catch (e) {
    thrown = e;
}
assert(thrown instanceof InternalError && /stack overflow/.test(thrown.message),
       "a proxy chain overflows with an error: " + thrown);
assert(Array.isArray(new Proxy(new Proxy([], {}), {})), "a short chain still answers");
