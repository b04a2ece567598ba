// jsdom's side of the differential cases: every case of the tables given in one process, each in a
// fresh document of its markup; prints each case's canonical answer, one JSON text a line.
const fs = require("fs");
const path = require("path");
const [jsdomDir, ...casePaths] = process.argv.slice(2);
const { JSDOM } = require(jsdomDir);
const canonical = fs.readFileSync(path.join(__dirname, "canonical.js"), "utf8");
const primitives = `
function attributesOf(e) {
  const out = {};
  for (const a of e.attributes) out[a.name] = a.value;
  return out;
}
function parentOf(n) { return n.parentNode; }
`;
const { readCases } = require(path.join(__dirname, "case_table.cjs"));
for (const c of casePaths.flatMap((file) => readCases(fs.readFileSync(file, "utf8")))) {
  let answer;
  try {
    const dom = new JSDOM(c.markup, { runScripts: "outside-only" });
    dom.window.eval(primitives + canonical);
    answer = dom.window.runCase(c.script);
  } catch (e) {
    answer = JSON.stringify(["#runner", String(e)]);
  }
  process.stdout.write(answer + "\n");
}
