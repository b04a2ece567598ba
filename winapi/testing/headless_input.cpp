// The testing API of headless input scripts: their reader's steps, written back as text.
#include "display/input_script.h"
#include "winapi_testing.h"

namespace winapi_testing {

std::string read_input_script(const std::string& text) {
  using kind = winapi::display::input_step::kind;
  winapi::display::input_script script = winapi::display::read_input_script(text);
  if (!script.error.empty()) return script.error;
  std::string out;
  auto point = [](const winapi::display::input_step& s) { return std::to_string(s.at.x) + " " + std::to_string(s.at.y); };
  for (const winapi::display::input_step& s : script.steps) {
    switch (s.what) {
      case kind::move: out += "move " + point(s); break;
      case kind::click: out += "click " + point(s); break;
      case kind::rclick: out += "rclick " + point(s); break;
      case kind::dblclick: out += "dblclick " + point(s); break;
      case kind::key:
        out += "key " + std::to_string(s.amount);
        break;
      case kind::wheel: out += "wheel " + std::to_string(s.amount) + " " + point(s); break;
      case kind::wait: out += "wait " + std::to_string(s.amount); break;
      case kind::snap: out += "snap " + s.name; break;
      case kind::compose: out += "compose " + std::to_string(s.amount) + " " + s.name; break;
      case kind::freeze: out += "freeze"; break;
      case kind::window: out += "window " + std::to_string(s.amount); break;
      case kind::choose:
        out += "choose";
        for (const std::string& path : s.paths) out += " " + path;
        break;
    }
    if (s.modifiers) out += " held " + std::to_string(s.modifiers);
    out += "\n";
  }
  return out;
}

}  // namespace winapi_testing
