// Native code imports a module as import() does, relative to a base name it gives; the promise
// answers the namespace, or rejects when the module cannot be loaded.
import * as patched from "patched";
import * as std from "std";
import * as os from "os";

function check(ok, what) {
    if (!ok) {
        std.err.puts("assertion failed: " + what + "\n");
        std.exit(1);
    }
}

const base = import.meta.url.replace(/^file:\/\//, "");
let settled = 0;
patched.importFrom(base, "./08_helper.mjs").then(ns => {
    check(ns.answer === 42, "the namespace of the module beside the base");
    settled++;
}, e => check(false, "the import failed: " + e));
patched.importFrom(base, "./no_such_module.mjs").then(() => check(false, "a missing module loads"), e => {
    check(e instanceof Error, "a missing module rejects with an error");
    settled++;
});
patched.importFrom("", "./08_helper.mjs").then(() => settled++, () => settled++);
// Timers run once every job has.
os.setTimeout(() => check(settled === 3, "every import settled, " + settled), 0);
