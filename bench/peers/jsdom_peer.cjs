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
// The elements of the reads, found on the first reads of a document, as on the other sides.
let elements = null;
// The box of the queries and the element of the toggles, made on their first use.
let box = null;
const queried = () => (box = box || queryBox(dom.window.document));
// The element the markup goes into, outside the page (which the walks count), and the text,
// made once.
let markupTarget = null;
let text = null;
const answer = {
  load: () => { dom = new JSDOM(markup); elements = null; markupTarget = null; return 0; },
  walk: () => walk(dom.window.document.body),
  reads: (n) => {
    elements = elements || Array.from(dom.window.document.querySelectorAll("p")).slice(0, 1000);
    return reads(elements, n, "tagName", "nodeType");
  },
  rounds: (n) => rounds(dom.window.document.body.firstChild, n, () => new dom.window.Event("ping")),
  ranges: (n) => {
    elements = elements || Array.from(dom.window.document.querySelectorAll("p")).slice(0, 1000);
    return ranges(elements, n, () => dom.window.document.createRange());
  },
  toggles: (n) => toggles(queried().lastChild, n),
  queries: (n) => queries(queried(), n),
  iterate: () => iterate(dom.window.document.body),
  markup: () => {
    const document = dom.window.document;
    markupTarget = markupTarget || document.createElement("div");
    text = text || bigMarkup();
    return markupRound(markupTarget, text);
  },
  appends: (n) => {
    const document = dom.window.document;
    return appendRemoveRounds(document.body.firstChild, document.createElement("span"), n);
  },
};
readline.createInterface({ input: process.stdin }).on("line", (line) => {
  const [command, n] = line.split(" ");
  process.stdout.write(String(answer[command](+n)) + "\n");
});
