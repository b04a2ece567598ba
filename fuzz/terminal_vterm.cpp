// Fuzzes the terminal screen against libvterm's screen layer on what both agree on: each
// input byte picks an operation (text that stops short of the last column, CR, LF, BS, HT,
// caret moves, erasing, inserting, deleting and scrolling while no attribute is set, SGR with
// the attributes and colours both keep, caret save and then restore), written to both screens
// alike; afterwards every cell and the caret must be equal.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "html/behaviors/vterm_oracle.h"

namespace {

constexpr int fuzz_rows = 8, fuzz_columns = 24;

const char* const attribute_codes[] = {"0", "1", "4", "5", "7", "9", "22", "24", "25", "27", "29", "31", "34",
                                       "37", "39", "40", "42", "47", "49", "1;32", "7;33;44"};
const char* const text_characters[] = {"a", "b", "x", "1", " ", "\xC3\xA9", "\xE2\x94\x80", "\xE2\x94\x82"};

// The bytes of one operation; empty when it would reach where the two differ.
// libvterm restores an unset pen of its own when nothing was saved: restoring waits for a save.
std::string operation(const html::behavior::terminal_screen& s, uint8_t op, uint8_t arg, bool& saved) {
  const std::string n = std::to_string(arg % 12);
  bool plain = s.attributes == 0;
  switch (op % 16) {
    case 0: {
      // Never into the last column, where libvterm's wrap waits for the next character.
      uint64_t count = std::min<uint64_t>(1 + arg / 8 % 4, s.column_count - 1 - s.caret_column);
      std::string out;
      for (uint64_t i = 0; i < count; ++i) out += text_characters[arg % 8];
      return out;
    }
    case 1: return "\r";
    case 2: return plain || s.caret_row + 1 < s.row_count ? "\n" : "";
    case 3: return "\b";
    case 4: return "\t";
    case 5: return "\033[" + n + "ABCDEFGd"[arg % 8];
    case 6: return "\033[" + std::to_string(arg % 10) + ";" + std::to_string(arg / 10 % 30) + "H";
    case 7: return plain ? "\033[" + std::to_string(arg % 3) + "JK"[arg / 3 % 2] : "";
    case 8: return plain ? "\033[" + n + "LMST"[arg / 12 % 4] : "";
    case 9: return plain ? "\033[" + n + "@PX"[arg / 12 % 3] : "";
    case 10: return std::string("\033[") + attribute_codes[arg % 21] + "m";
    case 11: saved = true; return "\0337";
    case 12: return saved ? "\0338" : "";
    default: return "";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  html::behavior::terminal_screen ours;
  if (!ours.resize(fuzz_rows, fuzz_columns)) abort();
  terminal_test::vterm_oracle theirs(fuzz_rows, fuzz_columns);
  bool saved = false;
  for (size_t i = 0; i + 1 < size; i += 2) {
    std::string bytes = operation(ours, data[i], data[i + 1], saved);
    if (bytes.empty()) continue;
    ours.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    theirs.write(bytes);
  }
  std::string difference = terminal_test::screen_difference(ours, theirs);
  if (!difference.empty()) {
    fprintf(stderr, "%s\n", difference.c_str());
    abort();
  }
  return 0;
}
