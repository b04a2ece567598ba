// The code sample below the selectable note: Colour reads it token by token with the
// engine's Tokenizer and marks each keyword, string, number and comment, which the style sheet
// shows through ::mark rules; beside it a text copied to the clipboard and read back from it,
// and below it a fixed instant and a number as two locales write them (Intl).
const keywords = new Set(["const", "function", "return", "let", "if", "else", "for", "new"]);
const markOf = { string: "string", number: "number", comment: "comment" };
const instant = new Date(Date.UTC(2026, 11, 29, 9, 30));
const amount = 1234567.891;

function colourTokens(sample) {
  const t = new Tokenizer(sample, "text/javascript");
  for (let kind; (kind = t.nextToken()) !== null;) {
    const mark = kind === "name" ? (keywords.has(t.tokenValue) ? "keyword" : null) : markOf[kind];
    if (mark) t.tokenRange.applyMark(mark);
  }
}

function localeLine(locale) {
  const when = new Intl.DateTimeFormat(locale, { dateStyle: "full", timeStyle: "short" }).format(instant);
  return `${locale}: ${new Intl.NumberFormat(locale).format(amount)} · ${when}`;
}

function show(document, id, text) {
  document.getElementById(id).textContent = text;
  console.log(text);
}

export function wireCodeSample(document) {
  document.getElementById("colour-code").on("click", () => {
    colourTokens(document.getElementById("code-sample"));
    show(document, "locale-en", localeLine("en-US"));
    show(document, "locale-de", localeLine("de-DE"));
    Clipboard.writeText("Copied with writeText");
    show(document, "read-back", `Read back: ${Clipboard.readText()}`);
  });
}
