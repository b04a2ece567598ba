// Objects of host classes start without property storage and get it with their first own
// property, whichever road that property takes: a shape another object made, a new shape, a
// definition, a class field; and objects that never get one work as any other.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

const proto = {inherited: 1};
const a = patched.newHostObject(proto), b = patched.newHostObject(proto);
check(Object.getOwnPropertyNames(a).length === 0 && a.inherited === 1, "an object without own properties");
a.x = 1;
b.x = 2;
check(a.x === 1 && b.x === 2, "the second object takes the shape the first made");
for (let i = 0; i < 20; ++i) b["p" + i] = i;
check(b.p19 === 19 && Object.keys(b).length === 21, "the storage grows past its first size");
delete b.p3;
check(!("p3" in b) && b.p4 === 4, "a deleted property goes");

const c = patched.newHostObject();
Object.defineProperty(c, "hidden", {value: 7});
check(c.hidden === 7 && Object.keys(c).length === 0, "a definition makes the storage");
const d = patched.newHostObject();
Object.defineProperty(d, "size", {get() { return 3; }, enumerable: true});
check(d.size === 3 && JSON.stringify(d) === '{"size":3}', "an accessor makes it");

const frozen = Object.freeze(patched.newHostObject());
let refused = false;
try {
    frozen.q = 1;
} catch (e) {
    refused = e instanceof TypeError;
}
check(refused && Object.isFrozen(frozen), "a frozen object without storage refuses new properties");

const moved = patched.newHostObject();
Object.setPrototypeOf(moved, {fromOther: true});
moved.own = 2;
check(moved.fromOther && moved.own === 2, "another prototype, then a property");

const many = Array.from({length: 10000}, () => patched.newHostObject(proto));
many[9999].last = true;
check(many.every((o, i) => o.inherited === 1 && (i === 9999) === ("last" in o)), "many objects, one with a property");
const cycle = patched.newHostObject();
cycle.self = cycle;
check(cycle.self === cycle, "a property that makes a cycle");
