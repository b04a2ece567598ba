// Runs the sample application as a user gets it: packed by velko-pack into a copy of the runner
// and started headless in a fresh folder with the demo's input steps. It ends with 0 once its
// window is closed, writes an image after each step and of its window at the end, every step
// changes the image (the last through the page's ticker), the buttons show what the pointer and
// the keys did to them, a word typed into the search box is marked in the paragraphs, the
// Details button lights and opens its panel, the emoji come out in colour, the SVG badge shows
// its gradient, the reactor element's component shows its list and re-renders as its signal
// changes, the text area's one misspelled word is underlined, an input method's composition shows underlined in
// the field clicked and a line typed into the form's next field shows with the caret after it;
// Enter moves the line into a list and the failing listener is reported; a right click opens
// the page's menu, which shows in the window's image with the item Down twice made current, and
// Up steps the number input; a click on the dropdown of sizes, Down and Enter take the next size
// into its caption; a click on the date input's button opens its calendar and a click on a day
// takes it; a double click selects a word of the page's selectable note, and Ctrl+C
// then Ctrl+V paste it into the form's line field. At the page's end, on the stopped clock, the Lottie animation shows
// its bright shapes in two different frames, and a click on the box beside it plays the clip
// (the demo's build made it, beside the packed program here): two of its frames show the test
// pattern upright with its colour bars in their order, which the box showed none of before, and
// its tone sounds (caught by
// SDL's disk driver); the terminal beside them shows the page's coloured log, and a click into
// it shows its caret. The canvas beside the card shows what the page drew into it, and a click
// on Redraw draws it again through canvasUpdate; the box beside it shows its painter's
// checkerboard. Colour, beside the code sample below the selectable note, marks its tokens
// through the Tokenizer, which the page's ::mark rules colour, and writes a text read back from
// the clipboard and a fixed instant and a number in two locales' words. Below the terminal a
// frame inside a history shows its notes page; a click on its link shows the link's page there.
// Write… below the tree opens the writing panel at the page's end, where the pager previews the
// notes page; in its rich-text editor B and a typed word show the word in bold at the caret with
// the paragraph's misspelled word underlined, List makes the paragraph a bulleted item, and Print
// writes the notes page to the virtual printer's PDF (its page, title and words read back by
// poppler) and a line telling so.
// The settings dialog,
// the about box and the quit question each write their own image while they run (the dialog
// shows the word typed into it), the settings the dialog answered show beside the buttons, read
// back from the settings file it saved (0600, in a folder of 0700), and
// "No" to the quit question leaves the sample running to its last image. The settings start
// from a settings.json beside the program, which names the outside client and stays as it was;
// Start runs that client, whose lines of standard output and error show in the page, and no
// client is left once the sample has ended. Then the standalone
// sample script prints through the console, counts its runs in the folder (the
// second run prints one more) and ends with the code it quits with.
// The steps are played in five runs, each a test of its own, so that none waits long:
// "buttons" to the Details panel, then the standalone script; "dialogs" the dialogs and the
// client; "page" the wheel, the page's ticker, its fields, its menu, its number input, its
// dropdown and the pasted text; "scrolled" the moving pictures, the terminal, the canvas, the
// code sample and the notes frame at the page's end; "writing" the writing panel. Each run after the first starts from the loaded page's image.
// After each, the same steps run drawn through GDI+ (--gfx gdi), their images in gdi/, each
// compared with its Direct2D twin (compareGdiTwins below). Another run, "debug", is the debug run
// of the demo under velko-inspect (debugRun below).
// usage: node sample_run.mjs <velko> <velko-pack> <demo folder> <clip> buttons|dialogs|page|scrolled|writing|debug <velko-inspect>
import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";

import { readPng } from "./png_pixels.mjs";

const [velko, velkoPack, demo, clip, part, velkoInspect] = process.argv.slice(2);
// Each part's last image.
const parts = { buttons: "toggled", dialogs: "client", page: "pasted", scrolled: "frame-back", writing: "printed" };
if (!(part in parts) && part !== "debug") {
  console.log("usage: node sample_run.mjs <velko> <velko-pack> <demo folder> <clip> buttons|dialogs|page|scrolled|writing|debug <velko-inspect>");
  process.exit(2);
}
const folder = mkdtempSync(join(tmpdir(), "velko-sample-"));
const failures = [];

// Leaks inside the system libraries' one-time set-up are not the engine's.
const leakSuppressions = `suppressions=${join(demo, "..", "fuzz", "lsan.supp")}`;

function run(command, args, env = {}) {
  const base = { ...process.env, LSAN_OPTIONS: leakSuppressions };
  for (const name of Object.keys(base)) if (name.startsWith("VELKO_")) delete base[name];
  return spawnSync(command, args, { cwd: folder, env: { ...base, ...env }, encoding: "utf8", timeout: 120000 });
}

const ended = (r) => r.status ?? r.signal ?? r.error?.message;

// Whether the pixel is within a few steps of the colour, channel by channel.
const channelsOf = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
const near = ([r, g, b], hex) => {
  const want = channelsOf(hex);
  return [r, g, b].every((c, i) => Math.abs(c - want[i]) <= 12);
};

// Pixels near the colour in the box, by default the whole image (read in place: the whole
// images of the steps are scanned several times).
function pixelsNear(image, hex, { x = 0, y = 0, width = image.width, height = image.height } = {}) {
  const [wr, wg, wb] = channelsOf(hex);
  const { pixels, stride, channels } = image;
  let count = 0;
  for (let j = y; j < y + height; ++j)
    for (let i = x, at = j * stride + x * channels; i < x + width; ++i, at += channels)
      if (Math.abs(pixels[at] - wr) <= 12 && Math.abs(pixels[at + 1] - wg) <= 12 && Math.abs(pixels[at + 2] - wb) <= 12)
        ++count;
  return count;
}

// Pixels far from grey (one channel well apart from another) within the box.
function colouredPixels(image, { x, y, width, height }) {
  let count = 0;
  for (let j = y; j < y + height; ++j)
    for (let i = x; i < x + width; ++i) {
      const [r, g, b] = image.at(i, j);
      if (Math.max(r, g, b) - Math.min(r, g, b) > 80) ++count;
    }
  return count;
}

// The frequency of the sound in the disk driver's file, from the median distance between the
// left channel's upward zero crossings where it is loud (a stalled queue leaves gaps of silence);
// 0 when less than a few tenths of a second sounded.
function toneHertz(path) {
  if (!existsSync(path)) return 0;
  const bytes = readFileSync(path), crossings = [];
  for (let at = 4, last = 0; at + 4 <= bytes.length; at += 4) {
    const v = bytes.readInt16LE(at), before = bytes.readInt16LE(at - 4);
    if (Math.abs(v) > 1000) last = at;
    if (before < 0 && v >= 0 && at - last < 400) crossings.push(at / 4);
  }
  if (crossings.length < 200) return 0;
  const gaps = crossings.slice(1).map((c, i) => c - crossings[i]).sort((a, b) => a - b);
  return 44100 / gaps[gaps.length >> 1];
}

// Whether the Click button's sound (32-bit float samples in the disk driver's file) sounded.
function floatsSound(path) {
  if (!existsSync(path)) return false;
  const bytes = readFileSync(path);
  for (let at = 0; at + 4 <= bytes.length; at += 4) if (Math.abs(bytes.readFloatLE(at)) > 0.01) return true;
  return false;
}

// The mean of the channels over the box.
function brightness(image, { x, y, width, height }) {
  let sum = 0;
  for (let j = y; j < y + height; ++j)
    for (let i = x; i < x + width; ++i) sum += image.at(i, j).reduce((a, c) => a + c, 0);
  return sum / (3 * width * height);
}

// Whether two images hold the same pixels in the box.
function sameBox(a, b, { x, y, width, height }) {
  for (let j = y; j < y + height; ++j)
    for (let i = x; i < x + width; ++i) if (a.at(i, j).some((c, k) => c !== b.at(i, j)[k])) return false;
  return true;
}

// Each GDI+ image of the steps against its Direct2D twin: the same size (a dialog, which its text
// sizes, within a few pixels, compared where both have pixels), not of one colour, and the share
// of its pixels off by more than a few steps in some channel, which is printed. GDI+
// lays text out on its own metrics (other line heights and widths) and its emoji differ, so a
// part of each image differs today: most up to a fifth, the one the wheel scrolled while its
// animation ran on the real clock over a third on a busy machine, as its text stands some 15
// pixels lower there. A share above the bound is a breakage, not a difference of text.
const twinTolerance = 24, twinShareBound = 0.45, leastUnlikeCorner = 0.02, dialogSizeSlack = 4;
function compareGdiTwins(names, images, gdi, dialogs) {
  for (const name of names) {
    const path = join(gdi, `velko-${name}.png`);
    if (!existsSync(path)) {
      failures.push(`the GDI+ run wrote no velko-${name}.png`);
      continue;
    }
    const ours = images[name], twin = readPng(path);
    const slack = dialogs.has(name) ? dialogSizeSlack : 0;
    if (Math.abs(twin.width - ours.width) > slack || Math.abs(twin.height - ours.height) > slack) {
      failures.push(`the GDI+ ${name} image is ${twin.width}x${twin.height}, its Direct2D twin ${ours.width}x${ours.height}`);
      continue;
    }
    const width = Math.min(ours.width, twin.width), height = Math.min(ours.height, twin.height);
    let differing = 0, unlikeCorner = 0;
    const off = (a, at, b, bt) => [0, 1, 2].some((c) => Math.abs(a.pixels[at + c] - b.pixels[bt + c]) > twinTolerance);
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x) {
        const at = y * ours.stride + x * ours.channels, tt = y * twin.stride + x * twin.channels;
        differing += off(ours, at, twin, tt);
        unlikeCorner += off(twin, 0, twin, tt);
      }
    const pixels = width * height, share = differing / pixels;
    console.log(`GDI+ ${name}: ${(100 * share).toFixed(1)} % of the pixels differ from Direct2D`);
    if (unlikeCorner < leastUnlikeCorner * pixels) failures.push(`the GDI+ ${name} image is blank: ${unlikeCorner} pixels unlike its corner`);
    if (share > twinShareBound) failures.push(`the GDI+ ${name} image differs from its Direct2D twin in ${(100 * share).toFixed(1)} % of its pixels`);
  }
}

// The printed notes page read back by poppler: one page, the notes page's title and its words,
// with the page template's count below them.
function checkPrinted(pdf, run) {
  if (!existsSync(pdf)) return failures.push(`${run} printed no velko-print-1.pdf`);
  const info = spawnSync("pdfinfo", [pdf], { encoding: "utf8" }), text = spawnSync("pdftotext", [pdf, "-"], { encoding: "utf8" });
  if (!/^Pages:\s+1$/m.test(info.stdout ?? "") || !/^Title:\s+Notes$/m.test(info.stdout ?? ""))
    failures.push(`${run}'s velko-print-1.pdf is not the notes page's one page: ${info.stdout}${info.stderr ?? info.error}`);
  for (const words of ["Notes in a frame, kept by a history.", "More notes", "Page 1 of 1"])
    if (!(text.stdout ?? "").includes(words)) failures.push(`${run}'s velko-print-1.pdf does not hold "${words}": ${text.stdout}${text.stderr ?? text.error}`);
}

// The part's lines of the demo's steps.
function partSteps(lines) {
  const names = Object.keys(parts), index = names.indexOf(part);
  const end = (i) => (i < names.length - 1 ? lines.indexOf(`snap ${parts[names[i]]}`) + 1 : lines.length);
  const own = lines.slice(index ? end(index - 1) : 0, end(index));
  return index ? [lines.find((l) => l.startsWith("snap ")), ...own] : own;
}

// Reports the failures and ends.
function finish() {
  for (const f of failures) console.log(f);
  console.log(`${failures.length ? 0 : 1} passed, ${failures.length ? 1 : 0} failed`);
  process.exit(failures.length ? 1 : 0);
}

// The debug run of scripts/demo.sh: the packed sample in debug mode under velko-inspect, which
// highlights its form, stops the second button's click listener at a breakpoint, reads the
// stopped function's variables and lets it go on. The transcript holds each of these, the sample
// ends by itself with 0, and its last image shows the form highlighted and the note the listener
// wrote once it went on.
function debugRun() {
  const pack = run(velkoPack, [join(demo, "sample"), "velko-sample"]);
  if (pack.status !== 0) failures.push(`velko-pack ended with ${ended(pack)}: ${pack.stderr}`);
  // a pipe folder of the run's own
  const inspected = run(velkoInspect, ["--limit", "45000", "--commands", join(demo, "debug-commands.txt"), join(folder, "velko-sample"), "--debug"], {
    VELKO_INPUT: join(demo, "debug-steps.txt"), XDG_CONFIG_HOME: join(folder, "config"), XDG_RUNTIME_DIR: folder,
  });
  if (inspected.status !== 0) failures.push(`velko-inspect ended with ${ended(inspected)}: ${inspected.stderr}`);
  const lines = (inspected.stdout ?? "").split("\n").filter((l) => l).map((l) => JSON.parse(l));
  const messages = (name) => lines.filter((m) => Array.isArray(m) && m[0] === name).map((m) => m[2]);
  for (const name of ["hello", "logs", "files", "atBreakpoint", "frameVariables"])
    if (!messages(name).length) failures.push(`the transcript holds no "${name}": ${inspected.stdout}`);
  const [stop] = messages("atBreakpoint");
  if (stop && !(stop[0] === "this://app/main.htm" && stop[1] === 97 && stop[2][0]?.lineno === 97))
    failures.push(`the listener stopped at ${JSON.stringify(stop)}: ${inspected.stdout}`);
  const [variables] = messages("frameVariables");
  if (variables && variables.local?.properties?.this?.caption !== "Element(span#click-me.button)")
    failures.push(`the stopped listener's variables are ${JSON.stringify(variables)}`);
  const exited = lines.find((m) => m.inspector === "exited");
  if (!(exited?.status === 0 && exited?.signal === 0))
    failures.push(`the debugged sample ended with ${JSON.stringify(exited)}: ${inspected.stdout}\n${inspected.stderr}`);
  const image = join(folder, "velko-debug.png");
  if (!existsSync(image)) return failures.push("velko-debug.png not written");
  const note = pixelsNear(readPng(image), "#2e7d32", { x: 24, y: 194, width: 250, height: 20 });
  if (note < 100) failures.push(`the listener's note does not show in velko-debug.png: ${note} pixels: ${inspected.stdout}`);
  // the highlight's yellow over the white of the form's spelling editor
  const lit = pixelsNear(readPng(image), "#fff7b5", { x: 540, y: 612, width: 200, height: 14 });
  if (lit < 1500) failures.push(`the highlighted form does not show in velko-debug.png: ${lit} pixels`);
}

if (part === "debug") {
  try {
    debugRun();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  finish();
}

try {
  const playedSteps = partSteps(readFileSync(join(demo, "sample-steps.txt"), "utf8").split("\n"));
  const stepsFile = join(folder, "steps.txt");
  writeFileSync(stepsFile, playedSteps.join("\n") + "\n");
  const pack = run(velkoPack, [join(demo, "sample"), "velko-sample"]);
  if (pack.status !== 0) failures.push(`velko-pack ended with ${ended(pack)}: ${pack.stderr}`);
  copyFileSync(clip, join(folder, "sample-clip.mp4"));
  // The starting values beside the program, as scripts/demo.sh writes them.
  const client = join(demo, "client", "run.js");
  // The folder as the client's argument tells this run's client from another part's.
  const starting = JSON.stringify({ user: "ada", theme: "light", client: [velko, client, folder] }) + "\n";
  writeFileSync(join(folder, "settings.json"), starting);
  // The spell checker follows the user's language: English here, whatever the machine's.
  // What the sound output plays is caught in a file by SDL's disk driver.
  const played = join(folder, "played.raw");
  const sampleEnvironment = { VELKO_INPUT: stepsFile, LC_ALL: "C.UTF-8", LANG: "C.UTF-8", SDL_AUDIODRIVER: "disk" };
  const sample = run(join(folder, "velko-sample"), [], { ...sampleEnvironment, XDG_CONFIG_HOME: join(folder, "config"), SDL_DISKAUDIOFILE: played });
  // Then its GDI+ twin, which keeps its settings, images, sound and printed pages in gdi/ (one
  // after the other: two at once on a busy machine make a dialog's closing outrun its image).
  const gdi = join(folder, "gdi");
  mkdirSync(gdi);
  const gdiSample = run(join(folder, "velko-sample"), ["--gfx", "gdi"], {
    ...sampleEnvironment, XDG_CONFIG_HOME: join(gdi, "config"), SDL_DISKAUDIOFILE: join(gdi, "played.raw"),
    VELKO_SNAPSHOTS: gdi, VELKO_PRINT_DIR: gdi,
  });
  if (sample.status !== 0) failures.push(`velko-sample ended with ${ended(sample)}: ${sample.stderr}`);
  if (gdiSample.status !== 0) failures.push(`velko-sample --gfx gdi ended with ${ended(gdiSample)}: ${gdiSample.stderr}`);
  if (readFileSync(join(folder, "settings.json"), "utf8") !== starting) failures.push("the sample changed the settings beside it");
  // The client ends with the sample: none is left a moment after it ended.
  let left = "";
  for (let tries = 0; tries < 20; ++tries) {
    left = spawnSync("pgrep", ["-af", `${client} ${folder}`], { encoding: "utf8" }).stdout.trim();
    if (!left) break;
    spawnSync("sleep", ["0.1"]);
  }
  if (left) failures.push(`clients left after the sample ended: ${left}`);
  // The settings the dialog answered are in the user's settings file, which only the user may
  // read, in a folder only the user may enter.
  const settingsFile = join(folder, "config", "velko-sample", "settings.json");
  if (part === "dialogs" && !existsSync(settingsFile)) {
    failures.push("the sample saved no settings file");
  } else if (part === "dialogs") {
    const saved = readFileSync(settingsFile, "utf8");
    if (JSON.parse(saved).user !== "ada lovelace") failures.push(`the settings file holds ${saved}`);
    const modes = [settingsFile, dirname(settingsFile)].map((p) => (statSync(p).mode & 0o777).toString(8)).join(" ");
    if (modes !== "600 700") failures.push(`the settings file and its folder have modes ${modes}`);
  }
  // The clip's tone (660 Hz, 16-bit stereo at 44.1 kHz) once the click played it.
  if (part === "scrolled") {
    const hertz = toneHertz(played);
    if (!(Math.abs(hertz - 660) < 20)) failures.push(`the clip played no 660 Hz tone: ${hertz} Hz`);
  }
  if (part === "buttons" && !floatsSound(played)) failures.push("the Click button's sound did not sound");
  const steps = playedSteps.filter((l) => l.startsWith("snap ")).map((l) => l.slice(5).trim());
  // Images of the dialogs the sample runs over its window, which are smaller.
  const dialogs = new Set(["settings", "about", "quit-question"]);
  const paths = [...steps.map((s) => `velko-${s}.png`), "velko-window-1.png"].map((n) => join(folder, n));
  const missing = paths.filter((p) => !existsSync(p));
  if (missing.length) failures.push(`images not written: ${missing.join(" ")}`);
  else {
    const images = Object.fromEntries(steps.map((s, i) => [s, readPng(paths[i])]));
    // The checks of the part's images.
    const shows = (...names) => names.every((n) => n in images);
    for (const [name, image] of Object.entries(images)) {
      const sized = dialogs.has(name) ? image.width < 1024 && image.height < 768 : image.width === 1024 && image.height === 768;
      if (!sized) failures.push(`${name} is ${image.width}x${image.height}`);
    }
    for (let i = 1; i < steps.length; ++i)
      if (readFileSync(paths[i]).equals(readFileSync(paths[i - 1])))
        failures.push(`the ${steps[i]} image shows the same as the ${steps[i - 1]} image`);
    // Inside each button's left padding: the window gives the first button the focus (light
    // yellow); the pointer turns the second blue, the click gives it the focus and Tab moves the
    // focus on to the third, leaving the second blue under the pointer.
    const buttons = { hover: [30, 160], click: [116, 160], tab: [195, 160] };
    const expected = [
      ["loaded", "hover", "#fde9a9"], ["loaded", "click", "#ffffff"], ["hover", "click", "#3a8dde"],
      ["click", "click", "#fde9a9"], ["click", "hover", "#ffffff"], ["tab", "click", "#3a8dde"],
      ["tab", "tab", "#fde9a9"],
    ];
    for (const [image, button, colour] of shows("hover", "click", "tab") ? expected : []) {
      const pixel = images[image].at(...buttons[button]);
      if (!near(pixel, colour)) failures.push(`the ${button} button is ${pixel} in the ${image} image, not ${colour}`);
    }
    // The click's listener writes the paragraph below the buttons, in green.
    const note = (image) => pixelsNear(image, "#2e7d32", { x: 20, y: 190, width: 300, height: 24 });
    if (shows("click") && !(note(images.loaded) < 20 && note(images.click) > 100))
      failures.push(`the click's listener wrote no note: ${note(images.loaded)} then ${note(images.click)} green pixels`);
    if (colouredPixels(images.loaded, { x: 195, y: 80, width: 95, height: 20 }) < 50)
      failures.push("the emoji show no colour in the loaded image");
    // The data file that the page fetched from the application's archive shows as three teal
    // items at the right of the page's title bar.
    const dataBox = { x: 700, y: 32, width: 324, height: 30 };
    const dataItems = (image, y) => {
      let runs = 0;
      for (let x = dataBox.x, inside = false; x < dataBox.x + dataBox.width; ++x) {
        const teal = near(image.at(x, y), "#00897b");
        if (teal && !inside) ++runs;
        inside = teal;
      }
      return runs;
    };
    if (pixelsNear(images.loaded, "#00897b", dataBox) < 1500 || dataItems(images.loaded, 38) !== 3)
      failures.push(`the fetched list shows ${dataItems(images.loaded, 38)} items, ${pixelsNear(images.loaded, "#00897b", dataBox)} teal pixels`);
    // The reactor element's component shows its list (a swatch of each fruit's colour) and, as
    // the signal its timer changes renders it again, a longer bar (the wheel and timers images
    // are scrolled alike).
    for (const colour of ["#d81b60", "#8e24aa", "#7cb342", "#fb8c00"])
      if (pixelsNear(images.loaded, colour) < 100) failures.push(`the component's list shows no ${colour} swatch`);
    const bar = (image) => pixelsNear(image, "#5d4037");
    if (shows("wheel", "timers") && !(bar(images.timers) > bar(images.wheel)))
      failures.push(`the component's bar did not grow: ${bar(images.wheel)} then ${bar(images.timers)} pixels`);
    // The text area beside the lists (the page scrolled as the wheel left it): a red wavy line
    // under "wrod" and under none of the other words.
    const wavy = (image, box) => {
      let count = 0;
      for (let j = box.y; j < box.y + box.height; ++j)
        for (let i = box.x; i < box.x + box.width; ++i) {
          const [r, g, b] = image.at(i, j);
          if (r > g + 80 && r > b + 80) ++count;
        }
      return count;
    };
    const word = { x: 822, y: 182, width: 40, height: 8 };
    const line = { x: 534, y: 182, width: 436, height: 8 };
    if (shows("field") && !(wavy(images.field, word) > 20 && wavy(images.field, line) === wavy(images.field, word)))
      failures.push(`the misspelled word is not underlined alone: ${wavy(images.field, word)} red pixels under it, ${wavy(images.field, line)} on its line`);
    // The composition in the field clicked, underlined in the selection's colour above the
    // field's bottom border.
    const underline = (image) => pixelsNear(image, "#0078d7", { x: 756, y: 242, width: 150, height: 5 });
    if (shows("field", "compose") && !(underline(images.field) < 5 && underline(images.compose) > 40))
      failures.push(`the composition shows no underline: ${underline(images.field)} then ${underline(images.compose)} pixels`);
    // The line typed into the form's next field: its text, and at its right end the caret, a
    // column dark all the way down the line (no letter's last column is).
    const typedField = { x: 646, y: 260, width: 200, height: 20 };
    const isDark = ([r, g, b]) => r + g + b < 300;
    // The dark pixels in the box, its first dark column and how far down its last one is dark.
    const darkAndCaret = (image, box) => {
      let dark = 0, first = -1, last = -1;
      for (let i = box.x; i < box.x + box.width; ++i)
        for (let j = box.y; j < box.y + box.height; ++j)
          if (isDark(image.at(i, j))) ++dark, last = i, first = first < 0 ? i : first;
      let caret = 0;
      for (let j = box.y; last >= 0 && j < box.y + box.height; ++j) caret += isDark(image.at(last, j));
      return { dark, first, caret };
    };
    const typed = (image) => darkAndCaret(image, typedField);
    const before = shows("compose", "typed") && typed(images.compose), after = before && typed(images.typed);
    if (before && !(before.dark < 5 && after.dark > 100 && after.caret >= 12))
      failures.push(`the typed line shows no text and caret: ${before.dark} then ${after.dark} dark pixels, a last column of ${after.caret}`);
    // Enter moved the line out of the field, whose listener failed that once and was reported
    // with its place in the page.
    const entered = shows("entered") && typed(images.entered);
    if (entered && !(entered.dark < after.dark / 4))
      failures.push(`Enter left the typed line in its field: ${entered.dark} dark pixels, ${after.dark} before`);
    const report = (sample.stdout ?? "") + (sample.stderr ?? "");
    if (shows("entered") && (!report.includes("a listener that fails once is reported and heard again") || !/main\.htm[:(]\d+/.test(report)))
      failures.push(`the failing listener was not reported with its place: ${report}`);
    // The word typed into the search box marked in the paragraphs, in the colour of the page's
    // ::mark(found); none before.
    const found = (image) => pixelsNear(image, "#d500f9", { x: 0, y: 70, width: 860, height: 200 });
    if (shows("tab", "searched") && !(found(images.tab) === 0 && found(images.searched) > 40))
      failures.push(`the search marked no matches: ${found(images.tab)} then ${found(images.searched)} pixels`);
    // The Details button lit through its class list and the panel below it opened through its
    // state.
    const lit = (image) => pixelsNear(image, "#00897b", { x: 512, y: 84, width: 72, height: 26 });
    const panel = (image) => pixelsNear(image, "#ffd54f", { x: 320, y: 108, width: 300, height: 40 });
    if (shows("searched", "toggled") && !(lit(images.searched) === 0 && lit(images.toggled) > 200 && panel(images.searched) === 0 && panel(images.toggled) > 500))
      failures.push(`the Details button did not light and open its panel: ${lit(images.toggled)} and ${panel(images.toggled)} pixels`);
    // The settings dialog's name field holds the word typed after the name it was given, and the
    // settings it answered show, longer by that word, in italics beside the buttons.
    const nameField = { x: 100, y: 18, width: 220, height: 18 };
    const darkIn = (image, box) => {
      let dark = 0;
      for (let j = box.y; j < box.y + box.height; ++j)
        for (let i = box.x; i < box.x + box.width; ++i) if (isDark(images[image].at(i, j))) ++dark;
      return dark;
    };
    if (shows("settings") && !(darkIn("settings", nameField) > 150)) failures.push(`the settings dialog's field shows no typed word: ${darkIn("settings", nameField)} dark pixels`);
    const settingsNote = (image) => pixelsNear(images[image], "#1d4e89", { x: 530, y: 158, width: 300, height: 22 });
    if (shows("settings-done") && !(settingsNote("settings-done") > settingsNote("loaded") + 25))
      failures.push(`the settings answered do not show: ${settingsNote("loaded")} then ${settingsNote("settings-done")} pixels`);
    // The client's lines in their box beside the badge: standard output's in blue, standard
    // error's in red, none before Start. The box shows the last five, the two kinds in turn, so
    // two of one kind and three of the other, as the moment falls: a red line is some 49 pixels.
    const clientBox = { x: 634, y: 82, width: 340, height: 70 };
    const lines = (image) => ["#1d4e89", "#c62828"].map((colour) => pixelsNear(images[image], colour, clientBox));
    const [outBefore, errBefore] = lines("loaded"), [out, err] = shows("client") ? lines("client") : [];
    if (shows("client") && !(outBefore + errBefore === 0 && out > 80 && err > 80))
      failures.push(`the client's lines do not show: ${outBefore} and ${errBefore}, then ${out} and ${err} pixels`);
    // The page's menu, opened by the right click over the half-transparent box, shows in the
    // window's image with its second item, "Reload", current after Down twice (the selection's
    // blue across its row, none on "Back"); Escape closed it before the number step.
    const row = (image, y) => pixelsNear(images[image], "#2f6fdb", { x: 82, y, width: 138, height: 18 });
    if (shows("entered", "menu", "number") && !(row("entered", 599) === 0 && row("menu", 599) > 1500 && row("menu", 576) === 0 && row("number", 599) === 0))
      failures.push(`the page menu does not show "Reload" current: ${row("entered", 599)}, ${row("menu", 599)} and ${row("number", 599)} pixels`);
    // The dropdown beside the list took the next size into its caption and closed its popup
    // (the area below it as before); the list beside it kept its own.
    const caption = { x: 806, y: 370, width: 98, height: 22 }, droppedList = { x: 806, y: 395, width: 80, height: 60 };
    const sizeList = { x: 688, y: 370, width: 100, height: 63 };
    if (shows("number", "dropdown")) {
      if (sameBox(images.number, images.dropdown, caption)) failures.push("the dropdown's caption shows the same size after Down and Enter");
      if (!sameBox(images.number, images.dropdown, droppedList)) failures.push("the dropdown's popup stayed open after Enter");
      if (!sameBox(images.number, images.dropdown, sizeList)) failures.push("the list beside the dropdown changed with it");
    }
    // The date input's button opened its calendar below it, and a click on a day closed it with
    // that day in the caption.
    const calendarBox = { x: 692, y: 368, width: 236, height: 216 }, dateCaption = { x: 692, y: 342, width: 96, height: 18 };
    if (shows("dropdown", "date", "date-picked")) {
      if (pixelsNear(images.date, "#2f6fdb", calendarBox) < 100) failures.push("the date input's calendar does not show below it");
      if (!sameBox(images.dropdown, images["date-picked"], { ...calendarBox, y: 440, height: 100 }))
        failures.push("the date input's calendar stayed open after a day was picked");
      if (sameBox(images.dropdown, images["date-picked"], dateCaption)) failures.push("the date input's caption did not take the day picked");
    }
    // The double click on the selectable note took one word in the selection's blue (none
    // before); Ctrl+C and Ctrl+V put it into the form's line field, empty until then.
    const noteBox = { x: 582, y: 563, width: 404, height: 45 };
    const selected = (image) => pixelsNear(image, "#0078d7", noteBox);
    if (shows("dropdown", "selected") && !(selected(images.dropdown) === 0 && selected(images.selected) > 300))
      failures.push(`the double click selected no word in the note: ${selected(images.dropdown)} then ${selected(images.selected)} pixels`);
    const pasted = shows("selected", "pasted") && [typed(images.selected), typed(images.pasted)];
    if (pasted && !(pasted[0].dark < 5 && pasted[1].dark > 100))
      failures.push(`the copied word was not pasted into the line field: ${pasted[0].dark} then ${pasted[1].dark} dark pixels`);
    // The Lottie animation's four shapes in their colours on its dark square, moved between the
    // two images; the clip's box black until the click, then the test pattern's six bars.
    const lottieBox = { x: 24, y: 559, width: 160, height: 160 }, clipBox = { x: 200, y: 559, width: 160, height: 120 };
    const shapes = ["#e53935", "#1e88e5", "#fdd835", "#43a047"];
    if (shows("lottie-1", "lottie-2")) {
      for (const colour of shapes)
        for (const name of ["lottie-1", "lottie-2"])
          if (pixelsNear(images[name], colour, lottieBox) < 80) failures.push(`the Lottie animation shows no ${colour} shape in the ${name} image`);
      if (sameBox(images["lottie-1"], images["lottie-2"], lottieBox)) failures.push("the Lottie animation shows the same frame twice");
    }
    // The pattern's bars in their order from the left, and its corner with the time, darkened,
    // at the top left above the bright bottom.
    const bars = ["#ff0000", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff"];
    const barStrip = (i) => {
      const left = clipBox.x + Math.round((i * clipBox.width) / bars.length), right = clipBox.x + Math.round(((i + 1) * clipBox.width) / bars.length);
      return { x: left + 3, y: clipBox.y, width: right - left - 6, height: clipBox.height };
    };
    const corner = (image, y) => brightness(image, { x: clipBox.x, y, width: 100, height: 30 });
    if (shows("lottie-2") && bars.some((colour) => pixelsNear(images["lottie-2"], colour, clipBox) > 0))
      failures.push("the clip's box shows the pattern before the click");
    for (const name of shows("video-1", "video-2") ? ["video-1", "video-2"] : []) {
      bars.forEach((colour, i) => {
        const strip = barStrip(i), count = pixelsNear(images[name], colour, strip);
        if (count < 0.3 * strip.width * strip.height) failures.push(`the clip's bar ${i + 1} shows ${count} pixels of ${colour} in the ${name} image`);
      });
      const top = corner(images[name], clipBox.y), bottom = corner(images[name], clipBox.y + clipBox.height - 30);
      if (!(top < bottom * 0.7)) failures.push(`the clip's top left is not the darkened corner in the ${name} image: ${top} against ${bottom} below`);
    }
    if (shows("video-1", "video-2") && sameBox(images["video-1"], images["video-2"], clipBox)) failures.push("the clip shows the same frame twice");
    // The terminal beside the tree holds the page's log in its colours: "ok" in green, the bold
    // line in cyan and the rule of line-drawing characters in magenta across the row below it;
    // the click into it shows its caret at the start of the next row, which it had none of before.
    const terminalRow = (row, width) => ({ x: 536, y: 559 + 17 * row, width, height: 17 });
    const terminalColours = [["#0dbc79", terminalRow(0, 40), 15], ["#11a8cd", terminalRow(2, 300), 250], ["#bc3fbc", terminalRow(3, 360), 250]];
    for (const [colour, box, least] of shows("video-2", "terminal") ? terminalColours : [])
      for (const name of ["video-2", "terminal"])
        if (pixelsNear(images[name], colour, box) < least) failures.push(`the terminal shows ${pixelsNear(images[name], colour, box)} pixels of ${colour} in the ${name} image`);
    const caret = (name) => pixelsNear(images[name], "#ffffff", { x: 536, y: 559 + 17 * 4, width: 6, height: 17 });
    if (shows("video-2", "terminal") && !(caret("video-2") === 0 && caret("terminal") >= 10))
      failures.push(`the focused terminal shows no caret: ${caret("video-2")} then ${caret("terminal")} pixels`);
    // The canvas beside the card, drawn by the page and then again through canvasUpdate by the
    // Redraw click: its gradient path warm on the left and cool on the right, then the other way
    // round; the dashed outline's first dash and the gap after it; the painted spot that
    // multiply laid over the path, which took the red out where it is cyan and left the path's
    // colour under its white cross; a caption, another after the redraw. Beside it the painter's
    // checkerboard, purple in its first square and yellow in the next.
    const canvasAt = (image, x, y) => image.at(504 + x, 159 + y);
    const warmLeft = (image) => {
      const [lr, , lb] = canvasAt(image, 45, 96), [rr, , rb] = canvasAt(image, 155, 96);
      return lr > lb + 40 && rb > rr + 40 ? "warm" : rr > rb + 40 && lb > lr + 40 ? "cool" : "neither";
    };
    const captionBox = { x: 504 + 12, y: 159 + 8, width: 70, height: 22 };
    for (const [name, side] of shows("terminal", "canvas") ? [["terminal", "warm"], ["canvas", "cool"]] : []) {
      const image = images[name], spot = canvasAt(image, 86, 66), cross = canvasAt(image, 100, 80);
      if (warmLeft(image) !== side) failures.push(`the canvas's gradient is not ${side} on the left in the ${name} image`);
      if (!near(canvasAt(image, 6, 2), "#2e7d32") || near(canvasAt(image, 13, 2), "#2e7d32"))
        failures.push(`the canvas's outline is not dashed in the ${name} image: ${canvasAt(image, 6, 2)}, ${canvasAt(image, 13, 2)}`);
      if (!(spot[0] < 30 && spot[2] > 60 && cross[0] > cross[1] && !near(cross, "#ffffff")))
        failures.push(`the canvas's spot is not multiplied over the path in the ${name} image: ${spot} and ${cross} under its cross`);
      if (darkIn(name, captionBox) < 30) failures.push(`the canvas shows no caption in the ${name} image`);
      if (!near(image.at(716 + 11, 170), "#6a1b9a") || !near(image.at(716 + 33, 170), "#fdd835"))
        failures.push(`the painted background is no checkerboard in the ${name} image: ${image.at(727, 170)}, ${image.at(749, 170)}`);
    }
    if (shows("terminal", "canvas") && sameBox(images.terminal, images.canvas, captionBox)) failures.push("the redrawn canvas shows the same caption");
    // The code sample below the selectable note, coloured by the Colour click through the
    // Tokenizer and the page's ::mark rules: its keywords in their crimson, its strings blue and
    // its numbers orange, none of them before; the line read back from the clipboard below the
    // button and the lines of the locales below the sample, which the page also logs.
    const codeBox = { x: 356, y: 343, width: 398, height: 64 };
    const codeLines = [{ x: 354, y: 410, width: 400, height: 32 }, { x: 768, y: 374, width: 200, height: 16 }];
    const tinted = (image, pick) => {
      let count = 0;
      for (let j = codeBox.y; j < codeBox.y + codeBox.height; ++j)
        for (let i = codeBox.x; i < codeBox.x + codeBox.width; ++i) count += pick(...image.at(i, j));
      return count;
    };
    const tokenRuns = (image) => [pixelsNear(image, "#c2185b", codeBox), tinted(image, (r, g, b) => b > r + 80),
      tinted(image, (r, g, b) => r > b + 80 && g > b + 30)];
    const lineText = (name) => codeLines.map((box) => darkIn(name, box));
    if (shows("canvas", "tokens")) {
      const before = tokenRuns(images.canvas), after = tokenRuns(images.tokens);
      if (!(before.every((n) => n === 0) && after[0] > 100 && after[1] > 40 && after[2] > 20))
        failures.push(`the code sample's keywords, strings and numbers are not coloured: ${before} then ${after} pixels`);
      const [localesBefore, readBefore] = lineText("canvas"), [locales, read] = lineText("tokens");
      if (!(localesBefore + readBefore === 0 && locales > 600 && read > 150))
        failures.push(`the locale and clipboard lines do not show: ${localesBefore} and ${readBefore}, then ${locales} and ${read} dark pixels`);
      for (const line of ["en-US: 1,234,567.89 \u00b7 ", "December 29, 2026", "de-DE: 1.234.567,89 \u00b7 ", "Dezember 2026", "Read back: Copied with writeText"])
        if (!report.includes(line)) failures.push(`the page did not write "${line}": ${report}`);
    }
    // The notes frame: its page's pale teal ground and dark teal words, the link's page's lilac
    // ground and purple words after the click, and the first page again after Back.
    const frameBox = { x: 540, y: 674, width: 294, height: 58 };
    const framePages = [["tokens", "#e0f2f1", "#00695c"], ["frame-next", "#f3e5f5", "#6a1b9a"], ["frame-back", "#e0f2f1", "#00695c"]];
    for (const [name, ground, words] of shows("tokens", "frame-next", "frame-back") ? framePages : []) {
      const counts = [ground, words].map((colour) => pixelsNear(images[name], colour, frameBox));
      const other = framePages.find(([, g]) => g !== ground)[1];
      if (!(counts[0] > 8000 && counts[1] > 100 && pixelsNear(images[name], other, frameBox) === 0))
        failures.push(`the notes frame does not show its ${ground} page in the ${name} image: ${counts} pixels`);
    }
    // The writing panel: the pager previews the notes page in its pale teal. B and a word typed
    // in the editor show the word (bold, on the paragraph's second line) with the caret after it,
    // and the paragraph's misspelled word underlined alone after the editor's pause; List moves
    // the paragraph right of its bullet, the underline with it; Print's line below the button.
    const pagerBox = { x: 438, y: 495, width: 324, height: 224 };
    const editorBox = { x: 26, y: 524, width: 394, height: 126 }, typedLine = { x: 30, y: 545, width: 380, height: 18 };
    const misspelled = [{ x: 240, y: 536, width: 60, height: 10 }, { x: 290, y: 542, width: 70, height: 10 }];
    if (shows("writing") && pixelsNear(images.writing, "#e0f2f1", pagerBox) < 10000)
      failures.push(`the pager previews no notes page: ${pixelsNear(images.writing, "#e0f2f1", pagerBox)} pixels of its ground`);
    if (shows("writing", "richtext")) {
      const [before, after] = [images.writing, images.richtext].map((image) => darkAndCaret(image, typedLine));
      if (!(before.dark === 0 && after.dark > 120 && after.caret >= 12))
        failures.push(`the editor shows no typed word with the caret after it: ${before.dark} then ${after.dark} dark pixels, a last column of ${after.caret}`);
      const red = [images.writing, images.richtext].map((image) => [wavy(image, misspelled[0]), wavy(image, editorBox)]);
      if (!(red[0][1] === 0 && red[1][0] > 20 && red[1][0] === red[1][1]))
        failures.push(`the editor's misspelled word is not underlined alone: ${red.join(" then ")} red pixels under it and in the editor`);
    }
    if (shows("richtext", "list")) {
      const [before, after] = [images.richtext, images.list].map((image) => darkAndCaret(image, editorBox).first);
      const red = [wavy(images.list, misspelled[1]), wavy(images.list, editorBox)];
      if (!(before < 40 && after > 60 && red[0] > 20 && red[0] === red[1]))
        failures.push(`the paragraph is no list item: its text from x ${before} then ${after}, ${red} red pixels under its word and in the editor`);
    }
    const printedLine = (image) => pixelsNear(image, "#1d4e89", { x: 776, y: 533, width: 200, height: 18 });
    if (shows("list", "printed") && !(printedLine(images.list) === 0 && printedLine(images.printed) > 30))
      failures.push(`Print wrote no line: ${printedLine(images.list)} then ${printedLine(images.printed)} pixels`);
    // The badge's gradient runs from orange on the left to blue on the right.
    const [lr, , lb] = images.loaded.at(215, 130), [rr, , rb] = images.loaded.at(282, 130);
    if (!(lr > lb + 40 && rb > rr + 40)) failures.push("the badge shows no orange-to-blue gradient");
    compareGdiTwins(steps, images, gdi, dialogs);
  }
  // One job each, the notes page's.
  if (part === "writing") {
    checkPrinted(join(folder, "velko-print-1.pdf"), "the sample");
    checkPrinted(join(gdi, "velko-print-1.pdf"), "the GDI+ run");
    for (const extra of [join(folder, "velko-print-2.pdf"), join(gdi, "velko-print-2.pdf")])
      if (existsSync(extra)) failures.push(`a second job was printed: ${extra}`);
  }
  // Twice in the same folder: the second run counts one more.
  for (const count of part === "buttons" ? [1, 2] : []) {
    const script = run(velko, [join(demo, "script-sample", "run.js")]);
    if (script.status !== 3) failures.push(`run.js ended with ${ended(script)}, not 3: ${script.stderr}`);
    const argumentsEnd = `${JSON.stringify(join(demo, "script-sample", "run.js"))}]`;
    for (const line of ["velko: a standalone script", `runs in this folder: ${count}`, "a joined path: demo/sample/main.htm", argumentsEnd, "the loop ran; quitting with 3"])
      if (!(script.stdout ?? "").includes(line)) failures.push(`run.js did not print "${line}": ${script.stdout}`);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
finish();
