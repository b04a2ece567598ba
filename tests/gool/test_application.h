// A graphics application for tests: it records what it is asked (fonts made, caches cleared,
// memory fonts installed) and creates nothing real.
#pragma once

#include <string>
#include <vector>

#include "gool/application.h"
#include "gool/bitmap.h"
#include "gool/font.h"
#include "gool/graphics.h"
#include "gool/path.h"

namespace gool::test_doubles {

// Answers create_font whatever family, size, weight or style is asked, so sizes worked out in ch
// stay the same on a machine with other fonts: 3ch is 24 pixels.
class test_font : public font {
public:
  // The ch unit of every test font is 8 pixels.
  explicit test_font(tool::ustring name) {
    family = name;
    zero_advance = 8;
  }
};

class test_application : public application {
public:
  using application::set_arguments;
  // Names of the recorded calls in the order they came. Nothing here empties it, so a test that
  // checks one step clears it first or compares the whole list.
  std::vector<std::string> calls;
  struct installed_font {
    std::string family;  // ASCII names only
    size_t bytes;
    int weight;
    bool italic;
  };
  // Gains an entry even when accept_fonts is false, so a refused font can still be checked.
  std::vector<installed_font> installed_fonts;
  bool accept_fonts = true;
  bool has_system_font = true;
  // The target of the latest create_bitmap_graphics call, null for plain graphics. The raw pointer
  // does not keep the bitmap alive: compare it, and do not read through it once its owner may have
  // gone.
  bitmap* bitmap_graphics_target = nullptr;

  void clear_font_cache() override { calls.push_back("clear fonts"); }
  // The base version still runs after the record, so its own release work takes place in tests
  // too.
  void release_bitmap_caches() override {
    calls.push_back("release bitmaps");
    application::release_bitmap_caches();
  }
  tool::handle<font> create_font(tool::wchars family, float, int, bool, int) override {
    calls.push_back("create font");
    return new test_font(tool::ustring(family));
  }
  // Fills the output before answering, so with has_system_font false the family and size are set
  // all the same; a caller must go by the answer.
  bool get_system_font(tool::wchars, system_font& out) override {
    out.family = tool::ustring(u"Sans");
    out.size = 12;
    return has_system_font;
  }
  // The null result means that code under test meets a failed creation here; what a test can check
  // is the record and the target.
  tool::handle<graphics> create_bitmap_graphics(uint32_t, bitmap* target, uint32_t) override {
    bitmap_graphics_target = target;
    calls.push_back(target ? "bitmap graphics" : "plain graphics");
    return nullptr;
  }

  bool is_initialized() const override { return true; }
  tool::ustring resolve_font_family(tool::wchars f) override { return tool::ustring(f); }
  bool add_memory_font(tool::bytes data, tool::wchars family, int weight, bool italic) override {
    // Copies the family unit by unit into chars, which keeps ASCII names only, and stores the
    // length of the data rather than the data.
    installed_fonts.push_back({std::string(family.begin(), family.end()), data.length, weight, italic});
    return accept_fonts;
  }
  bool for_each_font(tool::handle<font>&, tool::wchars, font*, tool::wchars, int, char32_t) override { return false; }
  void enum_font_families(tool::array<tool::ustring>&) override {}
  tool::handle<path> create_path() override { return nullptr; }
  application* get_main_application() override { return this; }
  bool start() override { return true; }
  int run_message_loop() override { return 0; }
  void finish() override {}
  void quit(int) override {}
  tool::handle<graphics> create_bits_graphics(bitmap*, uint32_t) override { return nullptr; }
  void* get_wic_factory() override { return nullptr; }
  tool::handle<tool::resource> create_frame_window(tool::wchars, const rect&) override { return nullptr; }
  tool::handle<tool::resource> create_dialog_window(tool::wchars, const rect&, void*) override { return nullptr; }
  bool realize_font(font*) override { return true; }
};

}  // namespace gool::test_doubles
