// Reads the table of differential cases (cases.txt): a case starts at a line "=== name"; the
// lines up to "--- script" are its markup, the lines after it its script (a function body);
// an optional "--- ours" section holds our answer where the dialects differ.
function readCases(text) {
  const cases = [];
  let current = null;
  let section = null;
  for (const line of text.split("\n")) {
    if (line.startsWith("=== ")) {
      current = { name: line.slice(4), markup: [], script: [], ours: [] };
      cases.push(current);
      section = "markup";
    } else if (current && (line === "--- script" || line === "--- ours")) {
      section = line.slice(4);
    } else if (current) {
      current[section].push(line);
    }
  }
  return cases.map((c) => ({ name: c.name, markup: c.markup.join("\n"), script: c.script.join("\n"),
                             ours: c.ours.join("\n").trim() }));
}
module.exports = { readCases };
