// A terminal screen that records its notifications, and its rows read back as UTF-8 text, for
// the screen's and the interpreter's tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "html/behaviors/terminal_screen.h"

namespace terminal_test {

struct recording_screen : html::behavior::terminal_screen {
  struct heard {
    int kind;
    std::string data;
  };
  std::vector<heard> notifications;

  recording_screen(int rows, int columns) {
    callback = [](int kind, terminal_screen* s, const void* data, void*) {
      auto* self = static_cast<recording_screen*>(s);
      bool text = kind == html::behavior::reply || kind == html::behavior::caret_shown;
      self->notifications.push_back({kind, text ? static_cast<const char*>(data) : ""});
    };
    resize(rows, columns);
    notifications.clear();
  }

  void put(std::string_view bytes) { write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); }

  int count(int kind) const {
    int n = 0;
    for (const heard& h : notifications) n += h.kind == kind;
    return n;
  }

  // The row's code points as UTF-8, trailing blanks dropped.
  std::string text(uint64_t row) const {
    std::string out;
    for (uint64_t c = 0; c < column_count; ++c) {
      uint32_t cp = cell(row, c).code_point;
      if (cp < 0x80) {
        out += char(cp);
      } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6), out += char(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12), out += char(0x80 | (cp >> 6 & 0x3F)), out += char(0x80 | (cp & 0x3F));
      } else {
        out += char(0xF0 | cp >> 18), out += char(0x80 | (cp >> 12 & 0x3F)), out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
      }
    }
    return out.erase(out.find_last_not_of(' ') + 1);
  }
};

}  // namespace terminal_test
