// Random paragraphs for the back ends' text analysis: text nodes and nested spans (random
// white-space and direction, inline-block placeholders) holding random UTF-16 (lone surrogates,
// controls, bidi embeddings and isolates, emoji sequences, long runs of one character up to
// 100,000 units). The runs must cover the text in order, and every run's glyphs and cluster
// map must stay inside the glyph arrays. The paragraph is then broken into lines at a random
// width: the lines must cover the text in order, their items stay inside the glyphs. Random
// points are hit-tested, and caret moves of every kind from them must leave the paragraph
// within a bounded number of steps.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/text_analysis.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/application.h"

namespace fuzz_paragraphs {

// The smallest view the layout code can measure text with. Only the font family of a style reaches
// the font: size, weight and slant are fixed here, so fuzz_style need not set them.
class fuzz_view : public html::view {
public:
  tool::handle<gool::font> get_font(const html::style* s) override {
    return mswin::application::instance()->create_font(s->font_family.to_slice(), 16.0f, 400, false);
  }
};

// Each row is a first unit and a count, so {0xD800, 0x800} spans every surrogate, 0xD800 to
// 0xDFFF, and drawing one unit from it gives lone halves.
inline constexpr char16_t fuzz_spans[][2] = {{0x20, 0x5F},  {0x00, 0x20},   {0x5D0, 0x30},  {0x600, 0x100},
                                  {0x200B, 0x5}, {0x202A, 0x5},  {0x2066, 0x4},  {0x4E00, 0x80},
                                  {0xD800, 0x800}, {0x300, 0x70}, {0xFE00, 0x10}, {0xA0, 0x10}};

// One draw in sixteen gives a long run of a single printable character, the rest a mix of up to
// about 60 units. An exhausted provider returns the lower bound of each range, so it takes the
// first branch and yields one space, never an empty string.
inline std::u16string fuzz_text(FuzzedDataProvider& in) {
  std::u16string text;
  if (in.ConsumeIntegralInRange(0, 15) == 0) {
    text.assign(in.ConsumeIntegralInRange<size_t>(1, 100000), char16_t(in.ConsumeIntegralInRange(0x20, 0x7E)));
    return text;
  }
  size_t n = in.ConsumeIntegralInRange<size_t>(0, 60);
  while (text.size() < n && in.remaining_bytes()) {
    uint8_t pick = in.ConsumeIntegral<uint8_t>();
    if (pick >= 245) {
      // This joined emoji sequence adds seven units at once, so the text can pass n: at 59 units
      // with n = 60 it ends at 66.
      text += u"\U0001F468\u200D\U0001F469\U0001F3FD";
    } else {
      const char16_t* span = fuzz_spans[pick % (sizeof fuzz_spans / sizeof fuzz_spans[0])];
      // A pick of 14 takes row 14 % 12 = 2, giving a unit from 0x5D0 to 0x5FF; the - 1 keeps the
      // offset inside the row's count.
      text += char16_t(span[0] + in.ConsumeIntegralInRange<int>(0, span[1] - 1));
    }
  }
  return text;
}

// The caller fixes the display, which decides how the element takes part in the paragraph; the
// other properties come from the input. Letter spacing and line height keep the style's initial
// values unless a coin flip sets them.
inline tool::handle<html::style> fuzz_style(FuzzedDataProvider& in, int32_t display) {
  tool::handle<html::style> s(new html::style());
  s->display = display;
  s->visibility = html::style::visible;
  s->white_space = in.ConsumeIntegralInRange(-1, 3);
  s->direction = in.ConsumeIntegralInRange(-1, 1);
  s->font_variant_ligatures = in.ConsumeIntegralInRange(-1, 15);
  s->font_variant_caps = in.ConsumeIntegralInRange(-1, 6);
  s->font_rendering_mode = in.ConsumeIntegralInRange(-1, 2);
  static const char16_t* const families[] = {u"DejaVu Sans", u"Liberation Serif", u"monospace", u"NoSuchFamily"};
  s->font_family = tool::ustring(families[in.ConsumeIntegralInRange(0, 3)]);
  s->text_transform = in.ConsumeIntegralInRange(-1, 3);
  s->tab_size = in.ConsumeIntegralInRange(-1, 9);
  s->word_wrap = in.ConsumeIntegralInRange(-1, 2);
  s->word_break = in.ConsumeIntegralInRange(-1, 2);
  s->text_align = in.ConsumeIntegralInRange(-1, 6);
  s->vertical_align = in.ConsumeIntegralInRange(-1, 9);
  if (in.ConsumeBool()) s->letter_spacing = html::length(in.ConsumeIntegralInRange(-5000, 5000), html::length::px);
  if (in.ConsumeBool()) s->line_height = html::length(in.ConsumeIntegralInRange(0, 300000), in.ConsumeBool() ? html::length::px : html::length::percent);
  return s;
}

// Builds the paragraph, has analyze fill its flow and checks what comes out.
template <class Analyze>
int analyze_random_paragraph(const uint8_t* data, size_t size, Analyze analyze) {
  // fuzz_view::get_font goes through this instance, so without one there is nothing to test.
  if (!mswin::application::instance()) return 0;
  FuzzedDataProvider in(data, size);
  tool::handle<fuzz_view> view(new fuzz_view);
  html::element_handle block(new html::element(html::tag::id_p));
  block->used_style = fuzz_style(in, html::style::display_block);
  // Elements that may receive children. The block is there from the start, so size() - 1 below
  // cannot wrap. The pointers are raw: the tree has to keep the spans alive once their local
  // handles go.
  std::vector<html::element*> open{block.ptr()};
  for (int items = in.ConsumeIntegralInRange(0, 12); items > 0 && in.remaining_bytes(); --items) {
    html::element* parent = open[in.ConsumeIntegralInRange<size_t>(0, open.size() - 1)];
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0:
      case 1: {
        std::u16string t = fuzz_text(in);
        parent->append_child(html::node_handle(new html::text(tool::wchars(t.data(), t.size()))), nullptr);
        break;
      }
      case 2: {
        html::element_handle span(new html::element(html::tag::id_div));
        span->used_style = fuzz_style(in, html::style::display_inline);
        parent->append_child(span, nullptr);
        open.push_back(span.ptr());
        break;
      }
      default: {
        // Unlike a span, the box is not added to open, so it stays an empty placeholder in the
        // line.
        html::element_handle box(new html::element(html::tag::id_div));
        box->used_style = fuzz_style(in, html::style::display_inline_block);
        parent->append_child(box, nullptr);
      }
    }
  }
  tool::handle<html::tflow::text_flow> flow(new html::tflow::text_flow());
  if (!analyze(view.ptr(), block.ptr(), *flow, block->get_child_nodes_slice())) return 0;
  // Running totals that make the runs a gapless partition: after runs of 3 and 2 characters with 4
  // and 2 glyphs, a third must start at character 5 and glyph 6.
  uint32_t next_char = 0, next_glyph = 0;
  for (const html::tflow::text_run& r : flow->runs) {
    if (r.start != next_char || r.length == 0 || r.first_glyph != next_glyph || r.glyph_count < 0 ||
        r.glyph_count > int32_t(html::tflow::text_analysis::max_run_glyphs))
      std::abort();
    // Cluster values count from the run's own first glyph, hence the comparison with glyph_count
    // and not with the total. A run without glyphs has no valid value and is skipped.
    for (uint32_t i = r.start; r.glyph_count && i < r.end(); ++i)
      if (flow->cluster_map[i] >= uint32_t(r.glyph_count)) std::abort();
    next_char = r.end();
    next_glyph += uint32_t(r.glyph_count);
  }
  // The loop proves only that runs follow each other; this catches a missing tail and arrays of
  // differing length.
  if (next_char != flow->text.length() || next_glyph != flow->glyph_data.length() ||
      flow->advances.length() != next_glyph || flow->char_flags.length() != flow->text.length())
    std::abort();
  block->layout = flow;
  // The width has to be in place before layout_lines, which breaks the lines at it.
  flow->content_width = in.ConsumeIntegralInRange(0, 2000);
  flow->apply_letter_spacing(view.ptr(), block.ptr());
  flow->layout_lines(view.ptr(), block.ptr(), view->get_floats_place(block.ptr()));
  uint32_t line_char = 0;
  for (const html::tflow::text_line& l : flow->lines) {
    // An empty line is refused too, so every line advances; empty text passes with no lines at
    // all.
    if (l.first_char != line_char || l.end_char <= l.first_char || l.height < 0) std::abort();
    line_char = l.end_char;
  }
  if (line_char != flow->text.length()) std::abort();
  for (const html::tflow::line_item& it : flow->line_items)
    if (it.first_glyph + it.glyph_count > next_glyph) std::abort();
  int min_width = 0, max_width = 0;
  flow->measure_intrinsic_widths(view.ptr(), block.ptr(), min_width, max_width);
  static const int kinds[] = {0, 1, 2, 3, 8, 9, 10, 11};
  for (int probes = 0; probes < 4 && in.remaining_bytes(); ++probes) {
    // The ranges reach past the paragraph on purpose: negative coordinates, and x beyond the
    // greatest width of 2000.
    gool::point p{in.ConsumeIntegralInRange(-50, 2100), in.ConsumeIntegralInRange(-50, 5000)};
    html::bookmark b = flow->position_at_point(view.ptr(), block.ptr(), p);
    flow->element_at_point(view.ptr(), p);
    if (flow->hit_test_busy) std::abort();
    uint32_t first = 0, end = 0;
    // Both ends are the same bookmark, so the range may be empty but must not be reversed.
    if (flow->selection_glyph_range(view.ptr(), block.ptr(), b, b, first, end) && first > end) std::abort();
    html::text_position tp;
    flow->get_text_position(view.ptr(), block.ptr(), b, tp);
    int kind = kinds[in.ConsumeIntegralInRange(0, 7)];
    // Every kind reaches the paragraph's edge, or stays put, within one step per character.
    for (size_t step = 0; b.is_valid() && b.target->parent() && step <= flow->text.length() + 2; ++step) {
      // move_caret changes b in place, so the old position is kept to tell whether the caret
      // moved.
      html::bookmark before = b;
      if (!flow->move_caret(view.ptr(), block.ptr(), b, kind, nullptr)) break;
      // Tested after the move, so kinds 8 and up make at most three moves.
      if (kind >= 8 && step > 1) break;
      if (b.target == before.target && b.pos == before.pos && b.after == before.after) break;
      // With 5 characters, step 7 is the eighth move; a caret of kind 2 or 3 still moving then is
      // going round in a loop.
      if (step == flow->text.length() + 2 && (kind == 2 || kind == 3)) std::abort();
    }
  }
  return 0;
}

}  // namespace fuzz_paragraphs
