// The call stack and the variables of a frame, as a debugger reads them from native code.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

function inner(a, b) {
    const local = a + b;
    let later;
    const stack = patched.callStack();
    const frame = patched.frameVariables(1);
    return { stack, frame, local };
}

function outer() {
    return inner.call({ tag: "me" }, 2, 3);
}

const { stack, frame } = outer();
check(stack[0].name === "(native)" && stack[0].filename === undefined, "the native frame: " + JSON.stringify(stack[0]));
check(stack[1].name === "inner" && stack[1].id === 1, "the caller of the native function");
check(/10_call_stack_and_frame_variables\.js$/.test(stack[1].filename), "its file: " + stack[1].filename);
check(stack[1].lineno === 11, "its line: " + stack[1].lineno);
check(stack[2].name === "(native)" && stack[3].name === "outer", "Function.prototype.call, then outer: " + JSON.stringify(stack.slice(2, 4)));
check(frame.a === 2 && frame.b === 3 && frame.local === 5, "arguments and locals: " + JSON.stringify(frame));
check(!("later" in frame) || frame.later === undefined, "a variable without a value");
check(frame.this.tag === "me", "this when it is not the global object");
const desc = Object.getOwnPropertyDescriptor(frame, "a");
check(!desc.writable && !desc.enumerable && !desc.configurable, "variables are read-only");
check(Object.keys(patched.frameVariables(99)).length === 0, "no such frame: an empty object");
let caught;
try { throw new Error("now"); } catch (e) { caught = e; }
check(caught.message === "now", "the engine still throws and catches");
