// Native code can tell whether an object's own property names may have changed without listing
// them: the stamp stays while only values change, and every added or deleted name gives a new
// one, never one the runtime gave before.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

const stamp = patched.namesStamp;
const seen = new Set();
function fresh(s, what) {
    check(s !== 0n && !seen.has(s), what + " gives a stamp not given before");
    seen.add(s);
}

class Base { "on click"() {} }
const subjects = [["an object", {}], ["a class prototype", Base.prototype], ["a function", function f() {}]];
for (const [what, o] of subjects) {
    fresh(stamp(o), what);
    o.x = 1;
    const added = stamp(o);
    fresh(added, what + " given x");
    o.x = 2;
    o.x = "other";
    check(stamp(o) === added, what + ": new values keep the stamp");
    o.y = 1;
    fresh(stamp(o), what + " given y");
    delete o.x;
    fresh(stamp(o), what + " without x");
    o["on move at div"] = () => {};
    fresh(stamp(o), what + " given a method");
    Object.defineProperty(o, "z", { value: 1, enumerable: false, configurable: true });
    fresh(stamp(o), what + " given a hidden z");
    const before = stamp(o);
    for (let k = 0; k < 10; ++k) o["m" + k] = k;
    for (let k = 0; k < 10; ++k) delete o["m" + k];
    check(stamp(o) !== before, what + ": names added and deleted again still give a new stamp");
}

// Two objects with the same names in the same order may share a stamp; either object's change
// leaves the other's as it was.
const a = { p: 1, q: 2 }, b = { p: 3, q: 4 };
const shared = stamp(b);
a.r = 5;
check(stamp(b) === shared, "another object's new name leaves the stamp");

// Names not kept by the shape read 0: arrays, proxies, and values that are not objects.
for (const [what, v] of [["an array", [1, 2]], ["a proxy", new Proxy({}, {})], ["a number", 5], ["undefined", undefined]])
    check(stamp(v) === 0n, what + " has no stamp");
