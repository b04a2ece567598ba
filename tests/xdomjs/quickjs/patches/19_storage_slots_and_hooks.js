// Objects tied to an outside store load before any read and count as modified after any change,
// through every engine path, the fast ones included; a modified object lives until it is written.
import * as patched from "patched";

const UNLOADED = 1, LOADED = 3, MODIFIED = 4;

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

function same(a, b) {
    return JSON.stringify(a) === JSON.stringify(b);
}

// Reads: [what, the record, the read, the expected result]
const reads = [
    ["an element by index", [1, 2, 3], a => a[1], 2],
    ["the length", [1, 2, 3], a => a.length, 3],
    ["for-in", [1, 2, 3], a => { const keys = []; for (const k in a) keys.push(k); return keys; }, ["0", "1", "2"]],
    ["for-of", [1, 2, 3], a => { let s = 0; for (const v of a) s += v; return s; }, 6],
    ["spread", [1, 2, 3], a => [...a], [1, 2, 3]],
    ["spread into a call", [1, 2, 3], a => Math.max(...a), 3],
    ["apply", [1, 2, 3], a => Math.max.apply(null, a), 3],
    ["slice", [1, 2, 3], a => a.slice(1), [2, 3]],
    ["concat", [1, 2, 3], a => [0].concat(a), [0, 1, 2, 3]],
    ["includes", [1, 2, 3], a => a.includes(3), true],
    ["indexOf", [1, 2, 3], a => a.indexOf(2), 1],
    ["lastIndexOf", [1, 2, 3], a => a.lastIndexOf(3), 2],
    ["join", [1, 2, 3], a => a.join("-"), "1-2-3"],
    ["Array.from", [1, 2, 3], a => Array.from(a), [1, 2, 3]],
    ["JSON of an array", [1, 2, 3], a => JSON.stringify(a), "[1,2,3]"],
    ["a property", { x: 1, y: "b" }, o => o.y, "b"],
    ["Object.keys", { x: 1, y: "b" }, o => Object.keys(o), ["x", "y"]],
    ["in", { x: 1 }, o => "x" in o, true],
    ["hasOwnProperty", { x: 1 }, o => o.hasOwnProperty("x"), true],
    ["a descriptor", { x: 1 }, o => Object.getOwnPropertyDescriptor(o, "x").value, 1],
    ["object spread", { x: 1, y: 2 }, o => ({ ...o }), { x: 1, y: 2 }],
    ["Object.assign", { x: 1 }, o => Object.assign({}, o), { x: 1 }],
    ["for-in over an object", { x: 1, y: 2 }, o => { const keys = []; for (const k in o) keys.push(k); return keys; }, ["x", "y"]],
    ["JSON of an object", { x: 1 }, o => JSON.stringify(o), '{"x":1}'],
    ["the prototype", { x: 1 }, o => Object.getPrototypeOf(o) === Object.prototype, true],
    ["instanceof", { x: 1 }, o => o instanceof Object, true],
];
for (const [what, record, read, expected] of reads) {
    const obj = patched.stored(record);
    check(patched.storageState(obj) === UNLOADED, what + ": made unloaded");
    check(same(read(obj), expected), what + ": reads the loaded content");
    check(patched.storageState(obj) === LOADED, what + ": loaded, not modified");
}

// Writes: [what, the record, the change, the content afterwards]
const writes = [
    ["an element write by index", [1, 2, 3], a => { a[0] = 9; }, [9, 2, 3]],
    ["an element appended by index", [1, 2, 3], a => { a[3] = 4; }, [1, 2, 3, 4]],
    ["push", [1, 2, 3], a => a.push(4, 5), [1, 2, 3, 4, 5]],
    ["unshift", [1, 2, 3], a => a.unshift(0), [0, 1, 2, 3]],
    ["a length write", [1, 2, 3], a => { a.length = 1; }, [1]],
    ["pop", [1, 2, 3], a => a.pop(), [1, 2]],
    ["shift", [1, 2, 3], a => a.shift(), [2, 3]],
    ["splice", [1, 2, 3], a => a.splice(1, 1, 7, 8), [1, 7, 8, 3]],
    ["copyWithin", [1, 2, 3], a => a.copyWithin(0, 1), [2, 3, 3]],
    ["sort", [3, 1, 2], a => a.sort(), [1, 2, 3]],
    ["reverse", [1, 2, 3], a => a.reverse(), [3, 2, 1]],
    ["fill", [1, 2, 3], a => a.fill(0, 1), [1, 0, 0]],
    ["defineProperty on an array", [1, 2, 3], a => Object.defineProperty(a, 1, { value: 5 }), [1, 5, 3]],
    ["delete of an element", [1, 2, 3], a => { delete a[0]; }, [null, 2, 3]],
    ["a property write", { x: 1 }, o => { o.y = 2; }, { x: 1, y: 2 }],
    ["a property change", { x: 1 }, o => { o.x = 3; }, { x: 3 }],
    ["defineProperty", { x: 1 }, o => Object.defineProperty(o, "y", { value: 2, enumerable: true }), { x: 1, y: 2 }],
    ["delete", { x: 1, y: 2 }, o => { delete o.x; }, { y: 2 }],
    ["Object.assign into it", { x: 1 }, o => Object.assign(o, { y: 2 }), { x: 1, y: 2 }],
];
for (const [what, record, change, expected] of writes) {
    const obj = patched.stored(record);
    change(obj);
    check(patched.storageState(obj) === MODIFIED, what + ": marked modified");
    check(same(obj, expected), what + ": changes the loaded content");
    patched.writeOut(obj);
    check(patched.storageState(obj) === UNLOADED && same(patched.recordOf(obj), expected), what + ": written");
}

// Once written out, an array is empty again and every path loads it anew.
const again = patched.stored([1, 2]);
again[0] = 5;
patched.writeOut(again);
check(same([...again], [5, 2]) && patched.storageState(again) === LOADED, "a written array loads again");
again.push(6);
check(patched.storageState(again) === MODIFIED, "a loaded array is marked by the fast push");
patched.writeOut(again);
check(same(patched.recordOf(again), [5, 2, 6]), "the fast push is written");

// A loaded array changed by an element write on the fast path is marked too.
const loaded = patched.stored([1, 2]);
check(loaded[0] === 1 && patched.storageState(loaded) === LOADED, "loaded by a read");
loaded[1] = 7;
check(patched.storageState(loaded) === MODIFIED, "a fast element write marks a loaded array");
patched.writeOut(loaded);

// A modified object is not freed, even unreachable, until it is written; an unmodified one is.
let kept = patched.stored({ n: 1 });
kept.n = 2;
const before = patched.storeCounts().releases;
const keptId = patched.idOf(kept);
kept = null;
patched.collect();
check(patched.storeCounts().releases === before, "a modified object outlives its last reference");
patched.writeOut(patched.objectOf(keptId));
patched.collect();
check(patched.storeCounts().releases === before + 1 && patched.objectOf(keptId) === undefined,
      "once written it is freed and released");

let plain = patched.stored({ n: 1 });
check(plain.n === 1, "loaded");
plain = null;
patched.collect();
check(patched.storeCounts().releases === before + 2, "an unmodified object is released when freed");

// A cycle through a modified object is not collected either.
let cyc = patched.stored({});
cyc.self = { back: cyc };
const cycId = patched.idOf(cyc);
cyc = null;
patched.collect();
check(patched.objectOf(cycId) !== undefined, "a modified object in a cycle outlives the collection");
patched.writeOut(patched.objectOf(cycId));

// Without a slot, nothing loads.
const loadsBefore = patched.storeCounts().loads;
const free = patched.stored([1]);
patched.forget(free);
check(free.length === 0 && patched.storageState(free) === 0, "a forgotten object is ordinary");
check(patched.storeCounts().loads === loadsBefore, "and never loads");
