// The sample's Start button: it starts the outside client that the settings name (their
// "client", an argument vector run as it is) with its standard output and error piped, reads
// both to their end and shows the latest lines in a box of the page, standard error's in red.
// The client ends with the sample, which ends the children it started when it exits.
import { spawn } from "@sys";
import { decode } from "@trovex";

const shownLines = 5;
let running = false;

// The client's text goes in as text, never as markup.
function show(box, kind, text) {
  box.appendChild(Element.create(<div class={kind}>{text}</div>));
  while (box.childNodes.length > shownLines) box.firstChild.remove();
}

// Shows each line of the stream as it ends; a line cut between two reads waits for its end.
async function showStream(box, stream, kind) {
  let rest = new Uint8Array(0);
  for (let got; (got = await stream.read()) !== undefined;) {
    const bytes = new Uint8Array(rest.length + got.byteLength);
    bytes.set(rest);
    bytes.set(new Uint8Array(got), rest.length);
    const end = bytes.lastIndexOf(10) + 1;
    for (const line of decode(bytes.slice(0, end).buffer, "utf-8").split("\n").slice(0, -1)) show(box, kind, line);
    rest = bytes.slice(end);
  }
  if (rest.length) show(box, kind, decode(rest.buffer, "utf-8"));
}

function clientArguments(settings) {
  const named = settings.client;
  return Array.isArray(named) && named.length && named.every((a) => typeof a == "string") ? named : undefined;
}

async function runClient(box, args) {
  const client = spawn(args, { stdin: "ignore", stdout: "pipe", stderr: "pipe" });
  await Promise.all([showStream(box, client.stdout, "out"), showStream(box, client.stderr, "err")]);
  const ended = await client.wait();
  show(box, "note", `the client ended with ${ended.exitCode}` + (ended.terminationSignal ? `, signal ${ended.terminationSignal}` : ""));
}

export function wireClient(document, currentSettings) {
  const box = document.getElementById("client-lines");
  document.getElementById("start").on("click", () => {
    if (running) return;
    const args = clientArguments(currentSettings());
    if (!args) return show(box, "note", "the settings name no client");
    running = true;
    show(box, "note", "starting " + args.join(" "));
    runClient(box, args)
      .catch((e) => show(box, "note", "the client did not run: " + e.message))
      .finally(() => (running = false));
  });
}
