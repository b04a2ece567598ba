// A hidden mark on arrays that script can neither see nor change, and the test for the same
// compiled code.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

const a = [1, 2, 3];
check(patched.arrayMark(a) === 0 && patched.arrayMark([]) === 0, "new arrays carry no mark");
check(patched.setArrayMark(a, 0xAFED) && patched.arrayMark(a) === 0xAFED, "set and read");
check(!patched.setArrayMark({}, 1) && patched.arrayMark({}) === 0 && patched.arrayMark(7) === 0,
      "other values have none");
check(JSON.stringify(Object.getOwnPropertyNames(a)) === '["0","1","2","length"]' &&
      JSON.stringify(a) === "[1,2,3]", "script sees nothing of it");
a.push(4);
a.length = 1;
check(patched.arrayMark(a) === 0xAFED, "growing and shrinking keep it");
a[1000] = 1;
check(patched.arrayMark(a) === 0xAFED, "so does turning sparse");
check(patched.arrayMark(a.slice()) === 0 && patched.arrayMark([...a]) === 0 &&
      patched.arrayMark(Array.from(a)) === 0, "copies are new arrays");

const make = () => function () { return 1; };
const f = make(), g = make();
check(f !== g && patched.sameCode(f, g), "closures of one function body");
check(!patched.sameCode(f, function () { return 1; }), "the same text elsewhere is other code");
check(patched.sameCode(Math.max, Math.max) && !patched.sameCode(Math.max, Math.min), "native functions");
check(!patched.sameCode(f, f.bind(null)) && !patched.sameCode(f, 1) && !patched.sameCode({}, {}),
      "bound functions and other values");
class A { render() {} }
class B { render() {} }
check(!patched.sameCode(A.prototype.render, B.prototype.render), "methods of two classes");
