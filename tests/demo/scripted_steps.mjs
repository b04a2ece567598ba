// Runs the demonstration headless in a fresh folder: it ends well, writes the page as loaded
// and one image after each scripted step, every step changes what the window shows, resting on
// a titled element shows a tooltip box with text its 24 pixels below the pointer and a right
// click the context menu's box at the click (on the screen, where popups are), the clock run on
// changes the window's image since the wheel step through the page's script timers, the page's
// emoji come out in colour and its SVG badge shows its gradient (each found where the box tree it
// prints places it), and the printed box tree shows what the page's classic and module scripts
// wrote and added, and the count that its style-declared script class keeps.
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

const sameColour = (a, b) => a.every((c, i) => c === b[i]);

// The box whose border's top-left pixel is at (x, y): a frame of one colour that does not go on
// up or to the left, with other colours inside; null when there is none.
function boxAt(image, x, y) {
  if (x < 1 || y < 1 || x >= image.width || y >= image.height) return null;
  const border = image.at(x, y);
  if (sameColour(image.at(x - 1, y), border) || sameColour(image.at(x, y - 1), border)) return null;
  let width = 1, height = 1;
  while (x + width < image.width && sameColour(image.at(x + width, y), border)) ++width;
  while (y + height < image.height && sameColour(image.at(x, y + height), border)) ++height;
  if (width < 3 || height < 3) return null;
  for (let i = 0; i < width; ++i) if (!sameColour(image.at(x + i, y + height - 1), border)) return null;
  for (let i = 0; i < height; ++i) if (!sameColour(image.at(x + width - 1, y + i), border)) return null;
  return { x, y, width, height, inside: image.at(x + 1, y + 1) };
}

// Pixels inside the box's frame that are not its background: its text.
function inkInside(image, box) {
  let count = 0;
  for (let y = box.y + 1; y < box.y + box.height - 1; ++y)
    for (let x = box.x + 1; x < box.x + box.width - 1; ++x) if (!sameColour(image.at(x, y), box.inside)) ++count;
  return count;
}

// A popup step's box: in its own image at the place, with text, and absent from the other image.
function checkPopupBox(failures, what, image, other, x, y, minimum) {
  const box = boxAt(image, x, y);
  if (!box) failures.push(`no ${what} box has its corner at ${x},${y}`);
  else if (box.width < minimum.width || box.height < minimum.height)
    failures.push(`the ${what} box at ${x},${y} is only ${box.width}x${box.height}`);
  else if (inkInside(image, box) < 20) failures.push(`the ${what} box at ${x},${y} shows no text`);
  else if (boxAt(other, x, y)) failures.push(`the ${what} box at ${x},${y} shows in the other step's image too`);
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
                    "velko-page-4-wheel.png", "velko-page-5-tooltip.png", "velko-page-6-menu.png",
                    "velko-page-7-timers.png"];
  if (names.join(" ") !== expected.join(" ")) failures.push(`images written: ${names.join(" ") || "none"}`);
  const tree = (run.stdout ?? "").split("\nbox tree")[1] ?? "";
  const scripted = [
    /^ {4}h1 .*\n {6}line .*"velko: a page that runs its scripts"/m,
    /^ {4}ul#scripted .*\n {6}li .*\n {8}line .*"Built by a script: Parsed".*\n {6}li .*\n {8}line .*"Built by a script: Laid out".*\n {6}li .*\n {8}line .*"Built by a script: Scripted"/m,
    /^ {4}p#module-note .*\n {6}line .*"Added by a module imported from beside the page\."/m,
    /^ {4}p#ticker .*\n {6}line .*"Ticks: [1-9]\d* /m,
  ];
  for (const shown of scripted) if (!shown.test(tree)) failures.push(`the box tree lacks ${shown}`);
  for (let i = 1; i < images.length; ++i)
    if (readFileSync(images[i]).equals(readFileSync(images[i - 1])))
      failures.push(`${names[i]} shows the same as ${names[i - 1]}`);
  // The window's own images of the wheel step and the last one differ by what the timers wrote.
  if (images.length === expected.length && readFileSync(images[7]).equals(readFileSync(images[4])))
    failures.push(`${names[7]} shows the same as ${names[4]}`);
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
  // The popup steps write the screen and where the pointer rested or clicked.
  const pointers = Object.fromEntries(
      [...(run.stdout ?? "").matchAll(/^ {2}\d (tooltip|menu) +wrote (.+)\n {4}pointer +(\d+),(\d+)$/gm)].map(
          (m) => [m[1], { path: m[2], x: Number(m[3]), y: Number(m[4]) }]));
  if (!pointers.tooltip || !pointers.menu) failures.push("the popup steps printed no pointer");
  else {
    const tooltip = readPng(pointers.tooltip.path), menu = readPng(pointers.menu.path);
    const { x: tx, y: ty } = pointers.tooltip, { x: mx, y: my } = pointers.menu;
    checkPopupBox(failures, "tooltip", tooltip, menu, tx, ty + 24, { width: 40, height: 12 });
    checkPopupBox(failures, "menu", menu, tooltip, mx, my, { width: 100, height: 60 });
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
for (const f of failures) console.log(f);
console.log(`${failures.length ? 0 : 1} passed, ${failures.length ? 1 : 0} failed`);
process.exit(failures.length ? 1 : 0);
