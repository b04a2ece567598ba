// Data nested deeper than the native stack allows ends JSON.stringify and the object writer in a
// RangeError, never in a crash; data of ordinary depth still goes through.
import * as bjson from "bjson.so";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

function nested(depth, make) {
    let v = make(null);
    for (let i = 1; i < depth; i++) v = make(v);
    return v;
}

function thrown(f) {
    try {
        f();
    } catch (e) {
        return e;
    }
    return null;
}

const objects = nested(200000, (inner) => ({ a: inner }));
const arrays = nested(200000, (inner) => [inner]);
for (const [name, walk] of [["JSON.stringify", (v) => JSON.stringify(v)], ["the writer", (v) => bjson.write(v)]]) {
    for (const deep of [objects, arrays]) {
        const e = thrown(() => walk(deep));
        check(e instanceof RangeError, name + " of deep data throws a RangeError: " + e);
    }
}
check(JSON.stringify(nested(100, (inner) => [inner])).length === 2 * 100 + 4, "a hundred levels still stringify");
const written = bjson.write(nested(100, (inner) => ({ a: inner })));
check(bjson.read(written, 0, written.byteLength).a.a !== undefined, "and still write");
