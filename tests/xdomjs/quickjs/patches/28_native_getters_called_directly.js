// A property read calls a native getter without the generic call: the getter still runs in
// its own realm, shows in the stack of what it throws, and a getter written in script still
// takes the ordinary call.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

check(new Map([[1, 2], [3, 4]]).size === 2, "the getter answers");
let thrown = null;
try {
    Object.create(Map.prototype).size;
} catch (e) {
    thrown = e;
}
check(thrown instanceof TypeError, "a wrong receiver throws");
check(String(thrown.stack).includes("get size"), "the getter's frame is in the stack: " + thrown.stack);

const other = patched.otherGlobal();
check(new other.Map([[1, 2]]).size === 1, "another realm's getter answers");
thrown = null;
try {
    Object.create(other.Map.prototype).size;
} catch (e) {
    thrown = e;
}
check(thrown instanceof other.TypeError && !(thrown instanceof TypeError), "it throws its own realm's error");

let calls = 0;
const scripted = {
    get value() {
        ++calls;
        return new Error().stack;
    },
};
check(scripted.value.includes("get value") && calls === 1, "a script getter runs as a call");

// Deep reads still meet the stack limit as an error, not a crash.
function down(n) { return new Map().size + down(n + 1); }
thrown = null;
try {
    down(0);
} catch (e) {
    thrown = e;
}
check(thrown instanceof InternalError && /stack overflow/.test(thrown.message), "the stack limit holds: " + thrown);
