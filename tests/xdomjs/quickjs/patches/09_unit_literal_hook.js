// Without a unit-literal hook (the test host installs none) numbers scan as before: the engine's
// own suffixes, and a letter after a number is still a syntax error.
function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

check(typeof 10n === "bigint", "BigInt suffix");
check(0x1f === 31 && 1_000 === 1000 && 1e3 === 1000, "radixes, separators and exponents");
let threw = false;
try {
    eval("10px");
} catch (e) {
    threw = e instanceof SyntaxError;
}
check(threw, "a unit without a hook is a syntax error");
