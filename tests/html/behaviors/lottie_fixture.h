// Animations in the exporters' JSON for the player's tests: a red square sliding across the
// canvas in a named group (a key-framed shape layer), a blue bar in a precomposition, an
// optional picture layer and the markers "intro" and "spin".
#pragma once

#include <string>

namespace lottie_test {

// A 4 x 4 opaque red PNG.
inline const char* red_png_base64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAYAAACp8Z5+AAAAEklEQVR4nGP4z8DwHxkzkC4AADxAH+HggXe0AAAAAElFTkSuQmCC";

// Assembles a complete Lottie document by joining string pieces: the numbers given here are
// written into the layers, the precomposition asset and the document header. Nothing is checked or
// clamped on the way, so a zero rate, zero frames or a huge canvas reaches the player exactly as
// given, which its refusal tests rely on.
struct animation_spec {
  double fps = 30;
  // Ends every layer and the document, and also times the square's last key frame, so fewer frames
  // make the slide faster, not shorter.
  int frames = 30;
  long long width = 100, height = 100;
  // The picture asset's "u" and "p", when the animation shows one over the whole canvas.
  std::string image_folder, image_file;
};

// Gives six decimals, so 30 becomes "30.000000", which JSON still reads as a number.
inline std::string frame_text(double n) {
  std::string s = std::to_string(n);
  return s;
}

// The strings of the spec are inserted unescaped, so a quote or backslash in them would break the
// JSON.
inline std::string lottie_json(const animation_spec& a) {
  std::string op = frame_text(a.frames), w = std::to_string(a.width), h = std::to_string(a.height);
  // The easing handles (0,0) and (1,1) make the slide linear: with 30 frames the centre's x is 20
  // at frame 0 and 50 at frame 15. The names form the key path "box.square.fill" that property
  // overrides address.
  std::string square =
      R"({"ddd":0,"ind":1,"ty":4,"nm":"box","sr":1,"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},)"
      R"("p":{"a":1,"k":[{"t":0,"s":[20,50,0],"e":[80,50,0],"i":{"x":[1],"y":[1]},"o":{"x":[0],"y":[0]}},{"t":)" +
      op +
      R"(,"s":[80,50,0]}]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"ao":0,)"
      R"("shapes":[{"ty":"gr","nm":"square","it":[)"
      R"({"ty":"rc","nm":"rect","d":1,"s":{"a":0,"k":[30,30]},"p":{"a":0,"k":[0,0]},"r":{"a":0,"k":0}},)"
      R"({"ty":"fl","nm":"fill","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100},"r":1},)"
      R"({"ty":"tr","nm":"transform","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)"
      R"("r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}],"ip":0,"op":)" +
      op + R"(,"st":0,"bm":0})";
  // Centred at (50,90) and 80 x 10 in size, the bar spans x 10 to 90 and y 85 to 95, clear of the
  // square's path.
  std::string bar =
      R"({"ddd":0,"ind":1,"ty":4,"nm":"bar","sr":1,"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},)"
      R"("p":{"a":0,"k":[50,90,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"ao":0,)"
      R"("shapes":[{"ty":"gr","nm":"strip","it":[{"ty":"rc","d":1,"s":{"a":0,"k":[80,10]},"p":{"a":0,"k":[0,0]},)"
      R"("r":{"a":0,"k":0}},{"ty":"fl","c":{"a":0,"k":[0,0,1,1]},"o":{"a":0,"k":100},"r":1},)"
      R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},)"
      R"("o":{"a":0,"k":100}}]}],"ip":0,"op":)" +
      op + R"(,"st":0,"bm":0})";
  std::string assets = R"({"id":"comp_0","layers":[)" + bar + "]}";
  // The "refId" must equal the asset's "id", or the bar is not found. This layer's name starts the
  // path "strip.bar".
  std::string layers = square + R"(,{"ddd":0,"ind":2,"ty":0,"nm":"strip","refId":"comp_0","sr":1,)"
                                R"("ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[0,0,0]},)"
                                R"("a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"ao":0,"w":)" +
                       w + R"(,"h":)" + h + R"(,"ip":0,"op":)" + op + R"(,"st":0,"bm":0})";
  if (!a.image_file.empty()) {
    // Searching backwards from position 0 can match only there, so this is a prefix test.
    bool embedded = a.image_file.rfind("data:", 0) == 0;
    assets += R"(,{"id":"image_0","w":)" + w + R"(,"h":)" + h + R"(,"u":")" + a.image_folder + R"(","p":")" +
              a.image_file + R"(","e":)" + (embedded ? "1" : "0") + "}";
    // Put first because earlier layers are drawn on top. The scale of 2500 percent stretches a 4
    // pixel picture to 100 units.
    layers = R"({"ddd":0,"ind":3,"ty":2,"nm":"picture","refId":"image_0","sr":1,"ks":{"o":{"a":0,"k":100},)"
             R"("r":{"a":0,"k":0},"p":{"a":0,"k":[0,0,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[2500,2500,100]}},)"
             R"("ao":0,"ip":0,"op":)" +
             op + R"(,"st":0,"bm":0},)" + layers;
  }
  // The marker times are fixed: 0 to 10 and 10 to 30 fill exactly the default 30 frames.
  return R"({"v":"5.7.4","fr":)" + frame_text(a.fps) + R"(,"ip":0,"op":)" + op + R"(,"w":)" + w + R"(,"h":)" + h +
         R"(,"nm":"slide","ddd":0,"assets":[)" + assets + R"(],"layers":[)" + layers +
         R"(],"markers":[{"tm":0,"cm":"intro","dr":10},{"tm":10,"cm":"spin","dr":20}]})";
}

}  // namespace lottie_test
