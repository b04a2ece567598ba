// The input a headless run plays before it writes its windows' images (VELKO_INPUT): one step
// a line, "move X Y", "click X Y", "key NAME", "wheel N X Y", "wait MS" or "snap NAME";
// blank lines and lines starting with '#' are skipped. Points are client coordinates of the
// window shown first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace winapi::display {

struct input_step {
  enum class kind { move, click, key, wheel, wait, snap } what;
  POINT at{};
  int amount = 0;     // key: the virtual key; wheel: notches, positive away from the user; wait: ms
  std::string name;   // snap: the image's name, velko-NAME.png
};

struct input_script {
  std::vector<input_step> steps;
  std::string error;  // "line N: ..." for the first bad line; then `steps` is empty
};

// Reads the whole text; any bad line refuses all of it, so a half-read script never plays.
input_script read_input_script(std::string_view text);

}  // namespace winapi::display
