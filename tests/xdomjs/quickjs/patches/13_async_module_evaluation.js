// Module evaluation answers a promise. A module that awaits finishes in a later job; a module
// importing it runs after it, also through cycles; an error rejects every module that waits.
import * as patched from "patched";

function assert(ok, message) {
    if (!ok) throw new Error("assertion failed: " + message);
}

const PENDING = 0, FULFILLED = 1, REJECTED = 2;
const log = [];
globalThis.log = log;

// A module without await is done when its evaluation returns; a throwing one rejects.
const plain = patched.evalModule("log.push('plain');", "eval/plain");
assert(patched.promiseState(plain) === FULFILLED, "a module without await is fulfilled at once");
const thrown = patched.evalModule("throw new TypeError('sync');", "eval/thrown");
assert(patched.promiseState(thrown) === REJECTED && patched.promiseResult(thrown).message === "sync",
       "a body that throws rejects");

// Await on the top level: pending, then fulfilled with its bindings set.
patched.defineModule("g/slow", "log.push('slow start'); await null; await null; log.push('slow end'); export const value = 1;");
patched.defineModule("g/quick", "await null; log.push('quick'); export const value = 2;");
patched.defineModule("g/first", "import { value } from 'g/slow'; log.push('first ' + value);");
patched.defineModule("g/second", "import { value } from 'g/slow'; import { value as q } from 'g/quick'; log.push('second ' + (value + q));");
log.length = 0;
const graph = patched.evalModule("import 'g/first'; import 'g/second'; log.push('root');", "eval/graph");
assert(patched.promiseState(graph) === PENDING, "a graph with await is pending at first");
assert(log.join() === "slow start", "only the awaiting bodies started: " + log.join());
await graph;
assert(log.join() === "slow start,quick,slow end,first 1,second 3,root", "dependencies first, in order: " + log.join());
assert(patched.evalModule("import 'g/first';", "eval/again") instanceof Promise, "an evaluated graph answers a promise again");

// A cycle of modules that await does not wait for itself.
patched.defineModule("c/a", "import { b } from 'c/b'; await null; export const a = b + 'a';");
patched.defineModule("c/b", "import * as ns from 'c/a'; await null; export const b = 'b'; export const early = typeof ns;");
const cycle = patched.evalModule("import { a } from 'c/a'; import { early } from 'c/b'; log.push(a + ' ' + early);", "eval/cycle");
log.length = 0;
await cycle;
assert(log.join() === "ba object", "the cycle settles: " + log.join());

// An error, before or after an await, rejects every module that waits for the failing one.
for (const [name, body] of [["late", "await null; throw new Error('late');"],
                            ["early", "throw new Error('early'); await null;"]]) {
    patched.defineModule("e/" + name, body);
    patched.defineModule("e/" + name + "-user", "import 'e/" + name + "'; log.push('must not run');");
    const roots = [patched.evalModule("import 'e/" + name + "-user';", "eval/" + name + "-1"),
                   patched.evalModule("import 'e/" + name + "';", "eval/" + name + "-2")];
    const errors = await Promise.all(roots.map(p => p.then(() => null, e => e)));
    assert(errors.every(e => e instanceof Error && e.message === name) && errors[0] === errors[1],
           name + ": every dependant rejects with the one error");
}
assert(!log.includes("must not run"), "no dependant of a failed module ran");
