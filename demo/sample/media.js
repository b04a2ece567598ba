// The short clip beside the program (the demo's build makes it): a click on its box loads it
// and plays it, with its sound, from the start.
import * as env from "@env";

export function wireMedia(document) {
  const clip = document.getElementById("clip");
  clip.on("click", () => {
    if (clip.video.load(URL.fromPath(env.home("sample-clip.mp4")))) clip.video.play();
  });
}
