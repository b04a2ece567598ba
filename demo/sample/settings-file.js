// The sample's settings file. The settings may hold the client's credentials, so the file is
// the user's alone (0600, in a folder of 0700), and a save writes a new file beside it and
// renames that over it, so that a crash never leaves half a file. A `settings.json` beside the
// program gives the starting values while the user has no file of their own; the sample never
// writes or changes that one.
import * as env from "@env";
import { fs } from "@sys";
import { decode } from "@trovex";

const privateFile = 0o600;
const privateFolder = 0o700;

// Where the sample keeps its settings: in the user's application-data folder rather than
// beside the program; empty when the system has no such folder.
export function settingsFilePath() {
  return URL.toPath(env.pathURL("appdata", "velko-sample/settings.json"));
}

// The file of starting values beside the program.
export function startingSettingsPath() {
  return URL.toPath(env.home("settings.json"));
}

// The settings the user's file holds, or undefined when there is no file. A file that others
// may read or write is made the user's alone first.
export function readSettings(path) {
  const found = fs.statSync(path);
  if (!found) return undefined;
  if (found.st_mode & 0o077) fs.chmodSync(path, privateFile);
  return parseFile(path);
}

// The starting values beside the program, left as they are; undefined when there is no such
// file or it holds no settings object.
export function readStartingSettings() {
  const path = startingSettingsPath();
  if (!path || !fs.statSync(path)) return undefined;
  try {
    const settings = parseFile(path);
    return settings && typeof settings == "object" && !Array.isArray(settings) ? settings : undefined;
  } catch (e) {
    console.log(`the starting settings in ${path} are not read: ${e.message}`);
    return undefined;
  }
}

function parseFile(path) {
  return JSON.parse(decode(fs.readFileSync(path), "utf-8"));
}

export function saveSettings(path, settings) {
  makeFolder(fs.splitpath(path)[0]);
  const written = path + ".tmp";
  // A file left by a save that crashed would keep its own mode when opened again.
  if (fs.lstatSync(written)) fs.unlinkSync(written);
  const file = fs.openSync(written, "wx", privateFile);
  try {
    try {
      file.writeSync(JSON.stringify(settings, null, 2) + "\n");
    } finally {
      file.closeSync();
    }
    fs.sync.rename(written, path);
  } catch (e) {
    fs.unlinkSync(written);
    throw e;
  }
}

// The folder and every missing one above it, each the user's alone.
function makeFolder(folder) {
  if (!folder || fs.statSync(folder)) return;
  const above = fs.splitpath(folder.replace(/[\\/]+$/, ""))[0];
  if (above && above !== folder) makeFolder(above);
  fs.mkdirSync(folder, privateFolder);
}
