// Operator sets made from native code, and the dispatch between sets: a function registered for
// the pair first, else the left operand's own function, else the right's; numbers, booleans and
// strings lend none and are converted first ("+" and comparisons keep strings as strings);
// postfix counting goes through the sets as prefix counting does.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}
function throws(f, message, what) {
    try {
        f();
    } catch (e) {
        check(e instanceof TypeError && e.message === message, what + ": " + e.message);
        return;
    }
    check(false, what + " throws");
}

check(patched.operatorsBeforeIntrinsics(), "a set made before the intrinsics works once they exist");

// Each operand's class name with the operator, so that the test sees who ran and with what.
function tagged(name) {
    const ops = {};
    for (const op of ["+", "-", "*", "==", "<"])
        ops[op] = (a, b) => `${name}${op}(${describe(a)},${describe(b)})`;
    ops["neg"] = (a) => `${name}neg(${describe(a)})`;
    return ops;
}
function describe(v) {
    return typeof v === "object" ? v.name : typeof v + ":" + String(v);
}
class A { constructor() { this.name = "a"; } }
class B { constructor() { this.name = "b"; } }
class C { constructor() { this.name = "c"; } }
patched.setOperators(A.prototype, tagged("A"));
patched.setOperators(B.prototype, {"*": (a, b) => `B*(${describe(a)},${describe(b)})`});
patched.setOperators(C.prototype, {});
const a = new A(), b = new B(), c = new C();

const cases = [
    [() => a + a, "A+(a,a)", "one set: its own function"],
    [() => a * b, "A*(a,b)", "two sets: the left operand's own function"],
    [() => b * a, "B*(b,a)", "two sets: the left one's again"],
    [() => b + a, "A+(b,a)", "the left has none: the right operand's"],
    [() => c - a, "A-(c,a)", "an empty set on the left"],
    [() => a * 2, "A*(a,number:2)", "a number on the right"],
    [() => 2 * a, "A*(number:2,a)", "a number on the left runs the object's function"],
    [() => a - "5", "A-(a,number:5)", "arithmetic converts a string to a number"],
    [() => a - "x", "A-(a,number:NaN)", "a string that is no number is NaN"],
    [() => a + "5", "A+(a,string:5)", "\"+\" keeps a string as it is"],
    [() => "5" + a, "A+(string:5,a)", "on either side"],
    [() => a * true, "A*(a,number:1)", "a boolean becomes a number"],
    [() => -a, "Aneg(a)", "unary minus"],
];
for (const [f, expected, what] of cases) {
    const got = f();
    check(got === expected, what + ": " + got);
}

// Comparisons: swaps for ">" and "<=", negations of "<" and "==", strings kept.
const order = {"<": (x, y) => x.n < y.n, "==": (x, y) => x.n == y.n};
class N { constructor(n) { this.n = n; } }
patched.setOperators(N.prototype, order);
const one = new N(1), two = new N(2);
check(one < two && !(two < one), "<");
check(two > one && !(one > two), "> swaps");
check(one <= one && one <= two && !(two <= one), "<= is the negated swap");
check(two >= one && one >= one && !(one >= two), ">= negates <");
check(one == new N(1) && one != two && !(one != new N(1)), "== and !=");
patched.setOperators(N.prototype, {"<": () => undefined, "==": (x, y) => (typeof y === "string" ? y === "one" : 0)});
check(!(one < two) && !(one > two), "an undefined < is false");
check(one == "one" && !(one == "two"), "== passes a string as a string");
check((one == two) === false, "== results become booleans");

throws(() => a / a, "operator /: no function defined", "one set without the operator");
throws(() => b - c, "operator -: no function defined", "no set with the operator");
throws(() => a % 2, "operator %: no function defined", "with a number");
throws(() => { let e = b; ++e; }, "no overloaded operator ++", "a unary operator without a function");

// Postfix counting calls the set's "++" and "--" too, and keeps the object as the old value.
class P { constructor(n) { this.n = n; } }
patched.setOperators(P.prototype, {"++": (x) => new P(x.n + 1), "--": (x) => new P(x.n - 1)});
let p = new P(1);
const before = p++;
check(before.n === 1 && p.n === 2, "x++ answers the old object and stores the new one");
p--;
check(p.n === 1, "x--");
throws(() => { let e = new C(); e++; }, "no overloaded operator ++", "postfix without a function");
let counted = {valueOf() { return 5; }};
const old = counted++;
check(old === 5 && counted === 6, "an object without a set still counts as a number");

// Objects without a set and primitives alone keep the ordinary rules.
check(({}) + "x" === "[object Object]x", "an object without a set concatenates");
check(a + {} === "[object Object][object Object]", "one operand without a set: the ordinary rules");
check(1 + 2 === 3 && "1" + 2 === "12", "primitives");

// A function registered for the pair wins over the left operand's own.
class D { constructor() { this.name = "d"; } }
D.prototype[Symbol.operatorSet] = Operators.create({}, {left: A, "+": (x, y) => "pair"});
const d = new D();
check(a + d === "pair", "the pair's function first");
