// Paragraphs built from elements with set styles, for the back ends' text analysis: the
// paragraph, its text and spans, a view giving fonts by family, and the runs of a flow as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/text_analysis.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/application_fixture.h"

namespace mswin::testing {

// Fonts by the style's family list at 16 px from the application of the moment, as a window's
// view would give them.
class paragraph_view : public html::view {
public:
  tool::handle<gool::font> get_font(const html::style* s) override {
    tool::wchars family = s && !s->font_family.is_empty() ? s->font_family.to_slice() : tool::wchars(u"DejaVu Sans");
    return application::instance()->create_font(family, 16.0f, 400, false);
  }
};

inline std::string paragraph_ascii(tool::wchars w) {
  std::string s;
  for (char16_t c : w) s += c >= 0x20 && c < 0x80 ? char(c) : '?';
  return s;
}

class ParagraphFixture : public ApplicationFixture {
protected:
  void SetUp() override {
    ApplicationFixture::SetUp();
    view_ = new paragraph_view;
  }

  void fresh_paragraph(int32_t direction) {
    block_ = new html::element(html::tag::id_p);
    block_->used_style = make_style(html::style::display_block, html::style::unset, direction);
  }

  static tool::handle<html::style> make_style(int32_t display, int32_t white_space, int32_t direction) {
    tool::handle<html::style> s(new html::style());
    s->display = display;
    s->visibility = html::style::visible;
    s->white_space = white_space;
    s->direction = direction;
    s->font_family = tool::ustring(u"DejaVu Sans");
    return s;
  }

  void add_text(html::element* parent, tool::wchars chars) {
    parent->append_child(html::node_handle(new html::text(chars)), nullptr);
  }
  html::element* add_span(tool::handle<html::style> s, tool::wchars chars) {
    html::element_handle span(new html::element(html::tag::id_div));
    if (chars) add_text(span.ptr(), chars);
    block_->append_child(span, nullptr);
    // Appending drops the style; the test's style stands in for a computed one.
    span->used_style = s;
    return span.ptr();
  }

  // One line per run: its range, level, font family, glyph count and no-visual mark.
  static std::string run_lines(const html::tflow::text_flow& flow) {
    std::string out;
    for (const html::tflow::text_run& r : flow.runs) {
      out += "[" + std::to_string(r.start) + "," + std::to_string(r.end()) + ") L" + std::to_string(r.level()) + " " +
             (r.font ? paragraph_ascii(r.font->family_name()) : std::string("-")) + " g" +
             std::to_string(r.glyph_count) + (r.is_no_visual() ? " nv" : "") + "\n";
    }
    return out;
  }

  // The glyph count adds up, each run's cluster map stays inside its glyphs and never falls
  // in a left-to-right run.
  static void expect_consistent_glyphs(const html::tflow::text_flow& flow) {
    uint32_t next = 0;
    for (const html::tflow::text_run& r : flow.runs) {
      SCOPED_TRACE(r.start);
      EXPECT_EQ(r.first_glyph, next);
      EXPECT_LE(r.glyph_count, int32_t(html::tflow::text_analysis::max_run_glyphs));
      next += uint32_t(r.glyph_count);
      if (r.glyph_count == 0) continue;
      for (uint32_t i = r.start; i < r.end(); ++i) {
        EXPECT_LT(flow.cluster_map[i], uint32_t(r.glyph_count));
        if (i > r.start && !r.is_rtl()) { EXPECT_GE(flow.cluster_map[i], flow.cluster_map[i - 1]); }
      }
    }
    EXPECT_EQ(flow.glyph_data.length(), next);
    EXPECT_EQ(flow.natural_advances.length(), next);
    EXPECT_EQ(flow.advances.length(), next);
    EXPECT_EQ(flow.glyph_offsets.length(), next);
  }

  tool::handle<paragraph_view> view_;
  html::element_handle block_;
};

}  // namespace mswin::testing
