// Evaluated text may start at any line; top-level code is named after what it is.
import * as patched from "patched";

function assert(ok, message) {
    if (!ok) throw new Error("assertion failed: " + message);
}

const cases = [
    [1, "evaluated.js:2"],
    [40, "evaluated.js:41"],
    [0, "evaluated.js:2"],
];
for (const [first, where] of cases) {
    const stack = patched.evalAt("\nnew Error('x').stack", first);
    assert(stack.includes(where), "first line " + first + ": " + stack);
    assert(stack.includes("at <script>"), "global code is <script>: " + stack);
}
assert(new Error().stack.includes("at <module>"), "module code is <module>");
assert(patched.evalAt("eval('new Error().stack')", 1).includes("at <eval>"), "eval code is <eval>");
