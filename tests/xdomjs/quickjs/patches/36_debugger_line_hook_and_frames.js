// The debugger's line hook, the stack depth and a frame's closure variables and function facts.
// Line steps exist only in code compiled while the context is marked debugged; a debugger
// statement calls the hook, forced, everywhere.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

const lines = [];
const shown = () => JSON.stringify(lines.map(l => l.slice(0, 3)));
patched.recordLines(lines);
patched.evalAt("var plain = 1;\nplain++;\ndebugger;\nplain++;", 1);
check(shown() === '[["evaluated.js",3,true]]', "undebugged code reaches the hook only by its debugger statement: " + shown());
check(plain === 3, "and runs on");

lines.length = 0;
patched.setDebugged(true);
patched.evalAt("function f(a) {\n  let b = a + 1;\n  return b;\n}\nvar r = f(1);\nr += 1;\ndebugger;", 1);
patched.setDebugged(false);
check(r === 3, "debugged code computes as before");
const steps = lines.filter(l => !l[2]).map(l => l[1]);
check(JSON.stringify([...new Set(steps)]) === "[5,2,3,6,7]", "each line is stepped in order: " + shown());
check(lines.every(l => l[0] === "evaluated.js"), "steps carry the function's file");
const forced = lines.filter(l => l[2]);
check(forced.length === 1 && forced[0][1] === 7, "the debugger statement is forced: " + shown());
const depth = line => lines.find(l => l[1] === line)[3];
check(depth(2) === depth(5) + 1 && depth(6) === depth(5), "the depth counts f's frame: " + JSON.stringify(lines));

lines.length = 0;
patched.recordLines(null);
patched.evalAt("debugger;", 1);
check(lines.length === 0, "without a hook nothing is called");

function depthInside() { return patched.stackDepth(); }
check(depthInside() === patched.stackDepth() + 1, "a call adds one frame");

function make() {
    let x = 10;
    const y = "y";
    function g() {
        return {
            vars: patched.closureVariables(1),
            own: patched.frameFunction(1),
            native: patched.frameFunction(0),
            beyond: patched.frameFunction(1000),
            use: () => [x, y, later],
        };
    }
    const early = g();
    let later = 5;
    return [early, g().vars];
}
const [{ vars, own, native, beyond }, afterwards] = make();
const names = o => JSON.stringify(Object.getOwnPropertyNames(o).sort());
check(names(vars) === '["patched","x","y"]' && vars.x === 10 && vars.y === "y",
      "closure variables with a value, none in its dead zone: " + names(vars));
check(names(afterwards) === '["later","patched","x","y"]' && afterwards.later === 5, "once set: " + names(afterwards));
check(own.exists && !own.isNative && own.functionName === "g" && own.functionLine === 41 && own.line === 44 &&
      /36_debugger_line_hook_and_frames\.js$/.test(own.fileName), "a compiled frame's facts: " + JSON.stringify(own));
check(native.exists && native.isNative && native.functionName === "frameFunction" && native.functionLine === 0 &&
      native.fileName === undefined && native.line === -1, "a native frame's facts: " + JSON.stringify(native));
check(!beyond.exists && beyond.line === 0 && beyond.functionName === undefined, "beyond the outermost frame");
check(Object.keys(patched.closureVariables(1000)).length === 0, "no such frame: no closure variables");

const bytes = patched.moduleBytecode("export const a = 1;", "bytecode/version");
check(new Uint8Array(bytes)[0] === 7, "the bytecode version is raised: " + new Uint8Array(bytes)[0]);
const older = bytes.slice(0);
new Uint8Array(older)[0] = 6;
let refused = null;
try {
    patched.evalBytecode(older);
} catch (e) {
    refused = e;
}
check(refused instanceof SyntaxError && /version/.test(refused.message), "bytecode of the version before is refused: " + refused);
