// One run of a paragraph's text: a range from one node with one style, font, script and bidi
// level, and where its glyphs lie in the text flow's glyph arrays. Both graphics back ends fill
// the same 32-bit analysis word; `level` and `flags` are its bytes 2 and 3.
#pragma once

#include <cstdint>

#include "gool/font.h"
#include "html/dom/node.h"
#include "html/style/style.h"
#include "tool/resource.h"

namespace html {

class element;

namespace tflow {

struct text_run {
  // The analysis word's fields.
  static constexpr uint32_t script_mask = 0x3FF;
  static constexpr uint32_t no_visual_bit = 1u << 15;
  static constexpr uint32_t level_shift = 16;
  static constexpr uint32_t level_mask = 0x1Fu << level_shift;
  static constexpr uint32_t number_substitution_bit = 1u << 24;
  static constexpr uint32_t sideways_bit = 1u << 29;
  // The sideways bit within the `flags` byte.
  static constexpr uint8_t sideways_flag = 1u << 5;

  int32_t node_offset = 0;
  uint32_t start = 0;
  uint32_t length = 0;
  uint32_t first_glyph = 0;
  int32_t glyph_count = 0;
  uint32_t analysis = 0;
  // Set when the run carries a character mark, else taken from the run's element on first use.
  tool::handle<style> run_style;
  tool::handle<gool::font> font;
  // The pseudo-element of generated content; 0 for ordinary content.
  uint64_t pseudo = 0;
  uint64_t char_mark = 0;
  node_handle node;
  // The next run in text order; -1 after the last.
  int32_t next = -1;

  uint32_t end() const { return start + length; }
  uint16_t script() const { return uint16_t(analysis & script_mask); }
  bool is_no_visual() const { return (analysis & no_visual_bit) != 0; }
  uint8_t level() const { return uint8_t(analysis >> 16); }
  uint8_t flags() const { return uint8_t(analysis >> 24); }
  bool is_rtl() const { return (level() & 1) != 0; }
  bool is_sideways() const { return (analysis & sideways_bit) != 0; }

  void set_script(uint16_t script, bool no_visual) {
    analysis = (analysis & ~(script_mask | no_visual_bit)) | (script & script_mask) | (no_visual ? no_visual_bit : 0);
  }
  void set_level(uint8_t level) { analysis = (analysis & ~level_mask) | (uint32_t(level & 0x1F) << level_shift); }
  void set_number_substitution(bool on) {
    analysis = on ? analysis | number_substitution_bit : analysis & ~number_substitution_bit;
  }

  // The node when it is an element (a placeholder run), else its parent element.
  html::element* element() const;
  // The run's own style, else its element's.
  const style* get_style(view* v) const;
};

}  // namespace tflow
}  // namespace html
