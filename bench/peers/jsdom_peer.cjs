// The jsdom side of the DOM bindings benchmark: reads "<command> <n>" lines and answers a count
// for each. "load" makes a fresh document of the benchmark's page (its markup on the command
// line's file), so that every walk starts from a page no script has touched.
const fs = require("fs");
const path = require("path");
const readline = require("readline");
const { JSDOM } = require(process.argv[2]);
const markup = fs.readFileSync(process.argv[3], "utf8");
eval(fs.readFileSync(path.join(__dirname, "dom_bindings_work.js"), "utf8"));
let dom = new JSDOM(markup);
const answer = {
  load: () => { dom = new JSDOM(markup); return 0; },
  walk: () => walk(dom.window.document.body),
  reads: (n) => reads(Array.from(dom.window.document.querySelectorAll("p")).slice(0, 1000), n, "tagName", "nodeType"),
  rounds: (n) => rounds(dom.window.document.body.firstChild, n, () => new dom.window.Event("ping")),
};
readline.createInterface({ input: process.stdin }).on("line", (line) => {
  const [command, n] = line.split(" ");
  process.stdout.write(String(answer[command](+n)) + "\n");
});
