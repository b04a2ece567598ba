// Array.prototype.first and .last read and write either end of array-likes; Number.morph
// interpolates with a clamped factor and answers integers where it can.
function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

check([].first === undefined && [].last === undefined, "an empty array has no ends");
check([1, 2, 3].first === 1 && [1, 2, 3].last === 3, "the ends of an array");
const pushed = [];
pushed.last = 5;
check(pushed.length === 1 && pushed[0] === 5, "setting an end of an empty array pushes");
const changed = [1, 2, 3];
changed.first = 0;
changed.last = 9;
check(changed.join() === "0,2,9", "setting the ends of an array");
const like = { length: 2, 0: "a", 1: "b" };
check(Array.prototype.__lookupGetter__("last").call(like) === "b", "array-likes have ends");
const desc = Object.getOwnPropertyDescriptor(Array.prototype, "first");
check(desc.configurable && !desc.enumerable && typeof desc.get === "function", "an accessor, not enumerable");
for (const k in [1]) check(k === "0", "the ends are not enumerated");
let threw = false;
try { Array.prototype.__lookupGetter__("first").call({ get length() { throw new Error("x"); } }); } catch (e) { threw = true; }
check(threw, "a length that throws propagates");

const cases = [
    [0, 10, 0.5, 5, true], [0, 10, 2, 10, true], [0, 1, 0.25, 0.25, false], [0, 10, -1, 0, true],
    [3, 7, 0, 3, true],
];
for (const [a, b, t, expected, integer] of cases) {
    const r = Number.morph(a, b, t);
    check(r === expected, `morph(${a}, ${b}, ${t}) is ${r}`);
}
check(Number.isNaN(Number.morph(0, 1, NaN)), "a NaN factor stays NaN");
check(Number.isNaN(Number.morph(0, 1)), "a missing factor is NaN");
check(Object.is(Number.morph(-0, -0, 0.5), -0), "-0 stays a number");
check(Number.morph.length === 3, "declared length");
