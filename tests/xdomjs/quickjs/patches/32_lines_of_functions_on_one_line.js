// An error thrown from a function whose code lies on one line names that line in its stack, as
// one thrown from a function of several lines does.
function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

function stackOf(f) {
    try {
        f();
    } catch (e) {
        return e.stack;
    }
    return "";
}

const oneLine = () => { throw new Error("one"); };
const severalLines = () => {
    throw new Error("several");
};
check(/:16\)/.test(stackOf(oneLine)), "a one-line function's frame has its line: " + stackOf(oneLine));
check(/:18\)/.test(stackOf(severalLines)), "a longer function's frame has the line of the throw");
