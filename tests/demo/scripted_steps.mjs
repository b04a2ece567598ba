// Runs the demonstration headless in a fresh folder: it ends well, writes the page as loaded
// and one image after each scripted step, every step changes what the window shows, the page's
// emoji come out in colour and its SVG badge shows its gradient (each found where the box tree it
// prints places it), and the printed box tree shows what the page's classic and module scripts
// wrote and added.
// usage: node scripted_steps.mjs <velko-demo>
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";

import { readPng } from "./png_pixels.mjs";

// The content box of the element dumped as `name` in the box tree the demo prints last: the
// positions of it and its ancestors summed.
function boxOf(output, name) {
  const lines = output.slice(output.lastIndexOf("box tree")).split("\n");
  const stack = [];
  for (const line of lines) {
    const m = line.match(/^( *)(\S+) kind=\d+ at (-?\d+),(-?\d+) size (\d+)x(\d+)/);
    if (!m) continue;
    const depth = m[1].length / 2;
    stack.length = depth;
    const parent = stack[depth - 1] ?? { x: 0, y: 0 };
    stack[depth] = { x: parent.x + Number(m[3]), y: parent.y + Number(m[4]) };
    if (m[2] === name) return { ...stack[depth], width: Number(m[5]), height: Number(m[6]) };
  }
  return null;
}

// Pixels far from grey (one channel well apart from another) within the box.
function colouredPixels(image, box) {
  let count = 0;
  for (let y = Math.max(0, box.y); y < Math.min(image.height, box.y + box.height); ++y)
    for (let x = Math.max(0, box.x); x < Math.min(image.width, box.x + box.width); ++x) {
      const [r, g, b] = image.at(x, y);
      if (Math.max(r, g, b) - Math.min(r, g, b) > 80) ++count;
    }
  return count;
}

const demo = process.argv[2];
const folder = mkdtempSync(join(tmpdir(), "velko-demo-"));
const failures = [];
try {
  const env = { ...process.env };
  delete env.VELKO_DISPLAY;
  const run = spawnSync(demo, [], { cwd: folder, env, encoding: "utf8", timeout: 120000 });
  if (run.status !== 0) failures.push(`the demo ended with ${run.status ?? run.signal}: ${run.stderr}`);
  const images = [...(run.stdout ?? "").matchAll(/^ {2}(loaded|\d \w+) +wrote (.+)$/gm)].map((m) => m[2]);
  const names = images.map((p) => basename(p));
  const expected = ["velko-page.png", "velko-page-1-hover.png", "velko-page-2-click.png", "velko-page-3-tab.png",
                    "velko-page-4-wheel.png"];
  if (names.join(" ") !== expected.join(" ")) failures.push(`images written: ${names.join(" ") || "none"}`);
  const tree = (run.stdout ?? "").split("\nbox tree")[1] ?? "";
  const scripted = [
    /^ {4}h1 .*\n {6}line .*"velko: a page that runs its scripts"/m,
    /^ {4}ul#scripted .*\n {6}li .*\n {8}line .*"Built by a script: Parsed".*\n {6}li .*\n {8}line .*"Built by a script: Laid out".*\n {6}li .*\n {8}line .*"Built by a script: Scripted"/m,
    /^ {4}p#module-note .*\n {6}line .*"Added by a module imported from beside the page\."/m,
  ];
  for (const shown of scripted) if (!shown.test(tree)) failures.push(`the box tree lacks ${shown}`);
  for (let i = 1; i < images.length; ++i)
    if (readFileSync(images[i]).equals(readFileSync(images[i - 1])))
      failures.push(`${names[i]} shows the same as ${names[i - 1]}`);
  const emoji = boxOf(run.stdout ?? "", "p#emoji");
  if (!emoji) failures.push("the box tree has no p#emoji");
  else if (images.length && colouredPixels(readPng(images[0]), emoji) < 50)
    failures.push(`the emoji paragraph at ${emoji.x},${emoji.y} shows no colour in ${names[0]}`);
  // The badge's gradient runs from orange on the left to blue on the right, past its check mark.
  const badge = boxOf(run.stdout ?? "", "svg#badge");
  if (!badge) failures.push("the box tree has no svg#badge");
  else if (images.length) {
    const image = readPng(images[0]), y = badge.y + Math.floor(badge.height / 2);
    const [lr, , lb] = image.at(badge.x + Math.floor(badge.width / 3), y);
    const [rr, , rb] = image.at(badge.x + badge.width - 10, y);
    if (!(lr > lb + 40 && rb > rr + 40))
      failures.push(`the badge at ${badge.x},${badge.y} shows no orange-to-blue gradient in ${names[0]}`);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
for (const f of failures) console.log(f);
console.log(`${failures.length ? 0 : 1} passed, ${failures.length ? 1 : 0} failed`);
process.exit(failures.length ? 1 : 0);
