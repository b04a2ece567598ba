// The input a headless run plays before it writes its windows' images (VELKO_INPUT): one step
// a line, "move X Y", "click X Y", "dblclick X Y" (two clicks that make a double click), "key
// NAME" (after "Ctrl+", "Shift+" or "Alt+" prefixes, held while it is pressed), "wheel N X Y",
// "wait MS", "snap NAME",
// "window N" (the Nth top-level window to appear, counting from 1, becomes the active one),
// "choose PATH..." (the next file or folder dialog's answer; "choose" alone cancels it),
// "compose TEXT" (the rest of the line, UTF-8: a composition in progress, not committed) or
// "freeze" (the application's clock stops, and each later wait moves it on by its time, so that
// what a snap shows no longer depends on how fast a loaded machine ran); blank lines and lines
// starting with '#' are skipped. Steps act on the active window (a modal dialog while one
// runs): points are its client coordinates and a snap is its image.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace winapi::display {

struct input_step {
  enum class kind { move, click, rclick, dblclick, key, wheel, wait, snap, compose, freeze, window, choose } what;
  // key and clicks: the modifiers held while it is pressed
  enum modifier : int { ctrl = 1, shift = 2, alt = 4 };
  POINT at{};
  // key: the virtual key; wheel: notches, positive away from the user; wait: ms; compose: the
  // text's code points; window: its number
  int amount = 0;
  int modifiers = 0;
  std::string name;  // snap: the image's name, velko-NAME.png; compose: the text, UTF-8
  std::vector<std::string> paths;  // choose: the answer, UTF-8
};

struct input_script {
  std::vector<input_step> steps;
  std::string error;  // "line N: ..." for the first bad line; then `steps` is empty
};

// Reads the whole text; any bad line refuses all of it, so a half-read script never plays.
input_script read_input_script(std::string_view text);

}  // namespace winapi::display
