// Runs the demonstration headless in a fresh folder: it ends well, writes the page as loaded
// and one image after each scripted step, and every step changes what the window shows; the
// printed box tree shows what the page's classic and module scripts wrote and added.
// usage: node scripted_steps.mjs <velko-demo>
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";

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
} finally {
  rmSync(folder, { recursive: true, force: true });
}
for (const f of failures) console.log(f);
console.log(`${failures.length ? 0 : 1} passed, ${failures.length ? 1 : 0} failed`);
process.exit(failures.length ? 1 : 0);
