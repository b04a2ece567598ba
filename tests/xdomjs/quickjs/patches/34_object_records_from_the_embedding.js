// Object records come from the embedding's functions (the test host counts them, and fails when
// one is not given back with its size at the end): objects freed when their last reference goes,
// objects of host classes, cycles that only a collection frees and functions all give their
// records back.
import * as std from "std";
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

function made(count, make) {
    const before = patched.objectRecords();
    let kept = [];
    for (let i = 0; i < count; ++i) kept.push(make(i));
    const during = patched.objectRecords();
    kept = null;
    std.gc();
    const after = patched.objectRecords();
    return {taken: during.taken - before.taken, given: after.given - during.given};
}

const plain = made(1000, i => ({i}));
check(plain.taken >= 1000 && plain.given >= 1000, "plain objects take records and give them back");
const host = made(1000, () => patched.newHostObject());
check(host.taken >= 1000 && host.given >= 1000, "objects of a host class");
const cycles = made(1000, i => {
    const a = {i}, b = {a};
    a.b = b;
    return a;
});
check(cycles.taken >= 2000 && cycles.given >= 2000, "cycles freed by a collection");
const closures = made(1000, i => () => i);
check(closures.taken >= 1000 && closures.given >= 1000, "functions");

let many = Array.from({length: 5000}, (_, i) => ({i}));
check(many[4999].i === 4999 && many.every((o, i) => o.i === i), "objects read back what they hold");
many = null;
std.gc();
const counts = patched.objectRecords();
check(counts.taken >= counts.given, "no record is given back twice");
