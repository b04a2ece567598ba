// A native accessor of a function list is made when its property is first used and looks as
// one made at once: its descriptor holds the same named getter and setter every time, and
// before any use it is found, listed, redefined and deleted as any accessor is; its first
// read and first write run the native functions. Each case takes a fresh realm, whose
// accessors no one has used yet.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

let g = patched.otherGlobal();
const d = Object.getOwnPropertyDescriptor(g.Map.prototype, "size");
check(typeof d.get === "function" && d.get.name === "get size" && d.set === undefined, "the getter: " + d.get);
check(d.configurable && !d.enumerable && !("value" in d) && !("writable" in d), "an accessor's attributes");
check(Object.getOwnPropertyDescriptor(g.Map.prototype, "size").get === d.get, "the same getter every time");
check(d.get.call(new g.Map([[1, 2]])) === 1, "the getter answers");

const proto = Object.getOwnPropertyDescriptor(patched.otherGlobal().Object.prototype, "__proto__");
check(proto.get.name === "get __proto__" && proto.set.name === "set __proto__", "getter and setter: " + proto.set);

g = patched.otherGlobal();
check("byteLength" in g.ArrayBuffer.prototype, "found before use");
check(g.Object.getOwnPropertyNames(g.ArrayBuffer.prototype).includes("byteLength"), "listed before use");
check(new g.ArrayBuffer(3).byteLength === 3, "the first read");

g = patched.otherGlobal();
check(delete g.Set.prototype.size && !("size" in g.Set.prototype), "deleted before use");
check(new g.Set([1]).size === undefined, "and gone");

g = patched.otherGlobal();
g.Object.defineProperty(g.Map.prototype, "size", { value: 7 });
check(new g.Map().size === 7, "redefined before use");

g = patched.otherGlobal();
const o = new g.Object();
o.__proto__ = g.Array.prototype;
check(o instanceof g.Array && g.Object.getPrototypeOf(o) === g.Array.prototype, "the first write runs the setter");
