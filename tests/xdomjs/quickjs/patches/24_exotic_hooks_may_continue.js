// A class's has and define hooks may answer that they handled nothing, and the engine then
// goes on with the ordinary lookup and definition.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

const o = patched.newHookedObject();
Object.getPrototypeOf(o).inherited = 1;
check("xanything" in o, "a name the has hook answers");
check(!("other" in o), "a name it leaves, absent");
check("inherited" in o, "a name it leaves, found on the prototype");
o.own = 2;
check("own" in o && o.own === 2 && Object.keys(o).includes("own"), "assignment defines ordinarily");
o.done = 3;
Object.defineProperty(o, "described", {value: 4, enumerable: false});
check(o.done === 3 && o.described === 4 && patched.hookedDefineCount() === 2, "the hook saw both definitions");
o.done = 5;
check(o.done === 5 && patched.hookedDefineCount() === 2, "a second assignment changes the own property");
let refused = false;
try {
    Object.defineProperty(o, "ro", {value: 1});
} catch (e) {
    refused = e instanceof TypeError;
}
check(refused && !("ro" in o), "the hook's own refusal still holds");
check(Reflect.has(o, "xyz") && Reflect.has(o, "own"), "Reflect.has takes both roads");
