// Fuzzes the reader of headless input scripts (VELKO_INPUT): any bytes give either steps or an
// error naming a line of the text, never both; every step is within its bounds and a snap name
// can only name a file in the snapshot folder; a script that reads cut at any line reads as the
// first of its steps.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "display/input_script.h"

using winapi::display::input_step;

namespace {

void check_step(const input_step& s) {
  bool point_ok = s.at.x >= -32768 && s.at.x <= 32767 && s.at.y >= -32768 && s.at.y <= 32767;
  switch (s.what) {
    case input_step::kind::move:
    case input_step::kind::click:
    case input_step::kind::rclick:
    case input_step::kind::dblclick:
      if (!point_ok) std::abort();
      break;
    case input_step::kind::wheel:
      if (!point_ok || s.amount < -100 || s.amount > 100) std::abort();
      break;
    case input_step::kind::key:
      if (s.amount <= 0 || s.amount > 0xFE || s.modifiers < 0 || s.modifiers > 7) std::abort();
      break;
    case input_step::kind::wait:
      if (s.amount < 0 || s.amount > 60000) std::abort();
      break;
    case input_step::kind::snap:
      if (s.name.empty() || s.name.size() > 64 || s.name.find_first_of("/\\.\0 ", 0, 5) != std::string::npos) std::abort();
      break;
    case input_step::kind::compose:
      // at most four bytes a code point
      if (s.amount < 1 || s.amount > 256 || s.name.empty() || s.name.size() > size_t(s.amount) * 4) std::abort();
      break;
    case input_step::kind::freeze:
      if (s.amount != 0 || !s.name.empty()) std::abort();
      break;
    case input_step::kind::window:
      if (s.amount < 1 || s.amount > 1000 || !s.name.empty()) std::abort();
      break;
    case input_step::kind::choose:
      if (s.paths.size() > 1000 || std::any_of(s.paths.begin(), s.paths.end(), [](const std::string& p) {
            return p.empty() || p.find_first_of(" \t\n", 0, 3) != std::string::npos;
          }))
        std::abort();
      break;
  }
}

bool same_steps(const input_step& a, const input_step& b) {
  return a.what == b.what && a.at.x == b.at.x && a.at.y == b.at.y && a.amount == b.amount && a.name == b.name &&
         a.paths == b.paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  winapi::display::input_script whole = winapi::display::read_input_script(text);
  if (!whole.error.empty()) {
    size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    unsigned long line = std::strtoul(whole.error.c_str() + 5, nullptr, 10);
    if (!whole.steps.empty() || whole.error.rfind("line ", 0) != 0 || line < 1 || line > lines) std::abort();
    return 0;
  }
  for (const input_step& s : whole.steps) check_step(s);
  size_t cut = text.find('\n', size / 2);
  if (cut == std::string_view::npos) return 0;
  winapi::display::input_script first = winapi::display::read_input_script(text.substr(0, cut));
  if (!first.error.empty() || first.steps.size() > whole.steps.size() ||
      !std::equal(first.steps.begin(), first.steps.end(), whole.steps.begin(), same_steps))
    std::abort();
  return 0;
}
