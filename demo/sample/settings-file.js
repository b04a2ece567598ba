// Where the sample keeps its settings: in the user's application-data folder, which other users
// cannot read, rather than beside the program.
import * as env from "@env";

export function settingsFilePath() {
  return URL.toPath(env.pathURL("appdata", "velko-sample/settings.json"));
}
