// The sample's Settings…, About and Quit buttons: the settings dialog run modally over the
// window with the settings as its parameters, the about box with a link that opens through the
// system's launcher, and the quit question, whose "No" keeps the sample running. The settings
// the dialog answers are saved to the settings file and shown as read back from it; the
// sample starts from the user's settings file, else from the starting values beside the
// program, else from its own.
import { readSettings, readStartingSettings, saveSettings, settingsFilePath } from "./settings-file.js";

const settingsFile = settingsFilePath();
let settings = (settingsFile && readSettings(settingsFile)) || readStartingSettings() || { user: "ada", theme: "light" };

// The settings the sample runs with now.
export const currentSettings = () => settings;

function showSettings(document) {
  document.getElementById("settings-note").textContent = `Settings: ${settings.user}, ${settings.theme}`;
}

export function wireDialogs(document) {
  showSettings(document);
  document.getElementById("settings").on("click", () => {
    const edited = Window.this.modal({ url: "settings.htm", parameters: settings });
    if (edited === undefined) return;
    if (settingsFile) {
      saveSettings(settingsFile, edited);
      settings = readSettings(settingsFile);
    } else {
      settings = edited;
    }
    showSettings(document);
  });
  document.getElementById("about").on("click", () => {
    Window.this.modal(<information caption="About">velko sample{"\n"}HTML, CSS and scripts{"\n"}in a native window.{"\n"}<a href="https://example.org/velko">Its site</a></information>);
  });
  document.getElementById("quit").on("click", () => {
    if (Window.this.modal(<question caption="Quit">Quit the sample?</question>) == "yes") Window.this.close();
  });
}
