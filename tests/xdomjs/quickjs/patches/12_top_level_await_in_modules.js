// A module may await at its top level, and loop with for await there; functions inside it and
// classic scripts keep their rules.
import * as patched from "patched";

function assert(ok, message) {
    if (!ok) throw new Error("assertion failed: " + message);
}

function compiles(source) {
    try {
        return patched.compileModule(source, "compiled/" + source);
    } catch (e) {
        return e.name;
    }
}

const modules = [
    ["await 1;", true],
    ["export const v = await Promise.resolve(1);", true],
    ["if (true) { for (const p of [1]) await p; }", true],
    ["for await (const x of [1]) {}", true],
    ["export default await 2;", true],
    ["async function f() { await 1; }", true],
    ["function f() { await 1; }", "SyntaxError"],
    ["const f = () => await 1;", "SyntaxError"],
    ["function f() { for await (const x of []) {} }", "SyntaxError"],
    ["class C { m() { await 1; } }", "SyntaxError"],
    ["const await = 1;", "SyntaxError"],
];
for (const [source, expected] of modules)
    assert(compiles(source) === expected, source + ": " + compiles(source));

function classic(source) {
    try {
        return (0, eval)(source);
    } catch (e) {
        return e.name;
    }
}

const scripts = [
    ["var await = 3; await", 3],
    ["await 1", "SyntaxError"],
    ["for await (const x of []) {}", "SyntaxError"],
];
for (const [source, expected] of scripts)
    assert(classic(source) === expected, source + ": " + classic(source));
