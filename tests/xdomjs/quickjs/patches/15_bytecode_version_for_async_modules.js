// A module that awaits keeps doing so through its bytecode; bytecode of an older version is
// refused.
import * as patched from "patched";

function assert(ok, message) {
    if (!ok) throw new Error("assertion failed: " + message);
}

globalThis.steps = [];
const bytes = patched.moduleBytecode("steps.push('start'); await null; steps.push('end');", "bytecode/await");
const evaluation = patched.evalBytecode(bytes);
assert(patched.promiseState(evaluation) === 0 && steps.join() === "start", "the read module is pending at its await");
await evaluation;
assert(steps.join() === "start,end", "the read module finished");

const older = bytes.slice(0);
new Uint8Array(older)[0] -= 1;
let refused = null;
try {
    patched.evalBytecode(older);
} catch (e) {
    refused = e;
}
assert(refused instanceof SyntaxError && /version/.test(refused.message), "older bytecode is refused: " + refused);
