// A standalone script: no window, no document. It prints through the console, works with the
// language's own objects and with unit values, counts its runs in a storage in the working
// folder, joins a path, shows the arguments it was started with, lets a job that the message loop
// runs end the loop and ends with the code it quits with.
import * as storage from "@storage";
import * as path from "@path";
import { argv } from "@process";

console.log("velko: a standalone script");

const runs = storage.open("velko-runs.db");
if (!runs.root) runs.root = {count: 0};
runs.root.count += 1;
console.log("runs in this folder:", runs.root.count);
runs.close();

console.log("a joined path:", path.join("demo", "script-sample", "../sample", "main.htm"));
console.log("its arguments:", JSON.stringify(argv));

const settings = JSON.parse('{"name": "velko", "size": [640, 480], "scale": 1.25}');
console.log("JSON read back:", JSON.stringify(settings));

const moment = new Date(Date.UTC(2026, 11, 16, 10, 30));
console.log("a moment in ISO form:", moment.toISOString());

// Numbers written with CSS units are typed values that compute in their units.
console.log("unit literals:", `${10px + 5px}`, `${1s + 250ms}`, `${90deg + 0.25turn}`, `${Length.em(1.5) * 2}`);

const words = ["runner", "engine", "window", "script"];
console.log("sorted by length:", words.sort((a, b) => a.length - b.length || a.localeCompare(b)).join(", "));

// The message loop runs the pending jobs: the one queued here ends the loop with the code 3.
Promise.resolve().then(() => {
  console.log("the loop ran; quitting with 3");
  application.quit(3);
});
application.run();
