// A text area's edits take only the paragraphs they touch: one key costs the analysis of its
// paragraph whatever the text's length, and the flow an edit leaves (units, runs, break flags,
// glyphs, lines and their items, intrinsic widths) is the one a layout from scratch makes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "controls_page.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/text_editors.h"
#include "html/dom/element.h"
#include "html/layout/text_flow.h"
#include "html/view/update_queue.h"
#include "platform/windows/d2d/text_analysis.h"

namespace {

using controls_test::editor_of;
namespace keys = html::behavior::keys;

struct paragraphs_page : controls_test::controls_page {
  explicit paragraphs_page(const std::string& text, const char* style = "")
      : controls_page(std::string("<textarea id=t cols=40 rows=5 maxlength=0 style='") + style + "'>" + text + "</textarea>") {
    click(u"t");
    v()->set_focus(at(u"t"), 0, false);
    settle();
  }
  html::behavior::textarea_ctl* editor() const { return editor_of(at(u"t")); }
  // The flow as text: what the layout reads of it.
  std::string flow() const {
    const html::element* e = at(u"t");
    const html::tflow::text_flow* f = html::tflow::text_flow::of(e);
    if (!f) return "no flow";
    std::ostringstream out;
    out << "widths " << e->layout->min_content_width << " " << e->layout->max_content_width << " height "
        << e->layout->min_content_height << "\ntext";
    for (char16_t c : f->text) out << ' ' << int(c);
    out << "\nruns";
    for (const html::tflow::text_run& r : f->runs)
      out << " [" << r.start << "+" << r.length << " @" << r.node_offset << " g" << r.first_glyph << "+" << r.glyph_count << " a"
          << r.analysis << " n" << r.next << "]";
    out << "\nflags";
    for (uint8_t b : f->char_flags) out << ' ' << int(b);
    out << "\nclusters";
    for (uint16_t c : f->cluster_map) out << ' ' << c;
    out << "\nglyphs";
    for (size_t g = 0; g < f->glyph_data.length(); ++g) out << ' ' << f->glyph_data[g] << ":" << f->natural_advances[g] << ":" << f->advances[g];
    out << "\nlines";
    for (const html::tflow::text_line& l : f->lines)
      out << " [" << l.top << " " << l.baseline << " " << l.height << " i" << l.first_item << "-" << l.last_item << " c" << l.first_char
          << "-" << l.end_char << "]";
    out << "\nitems";
    for (const html::tflow::line_item& it : f->line_items) out << " [" << it.x << " g" << it.first_glyph << "+" << it.glyph_count << " l" << it.line << "]";
    return out.str();
  }
  // The same text laid out from scratch.
  std::string fresh_flow() {
    html::element* e = at(u"t");
    e->drop_layout(v());
    v()->queue_update(e, html::update_queue::content);
    settle();
    return flow();
  }
};

std::string paragraph_lines(int count, int length) {
  const std::string words = "the quick brown fox jumps over the lazy dog ";
  std::string out;
  for (int l = 0; l < count; ++l) {
    for (int i = 0; i < length; ++i) out += words[size_t(l * 7 + i) % words.size()];
    out += '\n';
  }
  return out;
}

uint64_t paragraph_units_analysed_by(paragraphs_page& p, const std::u16string& typed) {
  uint64_t before = d2d::text_analysis::units_computed();
  p.type(typed);
  return d2d::text_analysis::units_computed() - before;
}

TEST(TextEditorParagraphs, AKeyAnalysesItsParagraphWhateverTheTextsLength) {
  uint64_t analysed[3] = {};
  const int counts[3] = {20, 200, 2000};
  for (int i = 0; i < 3; ++i) {
    paragraphs_page p(paragraph_lines(counts[i], 60));
    p.editor()->select(p.v(), 61 * 3 + 5, 61 * 3 + 5);
    analysed[i] = paragraph_units_analysed_by(p, u"x");
    EXPECT_EQ(p.value_text(u"t").substr(61 * 3, 7), paragraph_lines(counts[i], 60).substr(61 * 3, 5) + "x" +
                                                        paragraph_lines(counts[i], 60).substr(61 * 3 + 5, 1));
  }
  // The fourth paragraph, 60 units and its line feed, and the one key.
  EXPECT_EQ(analysed[0], 62u);
  EXPECT_EQ(analysed[1], analysed[0]) << "200 paragraphs";
  EXPECT_EQ(analysed[2], analysed[0]) << "2,000 paragraphs";
}

TEST(TextEditorParagraphs, EditedFlowsAreTheFlowsALayoutFromScratchMakes) {
  struct edit_case {
    const char* name;
    const char* style;
    int anchor, caret;
    // Typed after the selection is set; "\n" presses Enter, "\b" Backspace, "\x7f" Delete.
    std::u16string keys;
    // Each key analyses its paragraphs alone; a paragraph of a line feed alone has no script of
    // its own to start with, and is analysed with the whole text.
    bool alone = true;
  } cases[] = {
      {"a key in the middle", "", 70, 70, u"z"},
      {"a key into the first paragraph", "", 0, 0, u"ab"},
      {"Enter in a paragraph", "", 75, 75, u"\n"},
      {"Enter at a paragraph's end", "", 60, 60, u"\n\n", false},
      {"Backspace joining two paragraphs", "", 61, 61, u"\b"},
      {"Delete joining two paragraphs", "", 121, 121, u"\x7f"},
      {"a selection over paragraphs replaced", "", 30, 150, u"q", false},
      {"the last paragraph", "", 61 * 5, 61 * 5, u"end"},
      {"a paragraph wrapped to many lines grows", "", 61 * 2 + 4, 61 * 2 + 4, u"wider and wider still"},
      {"the widest paragraph narrows", "", 61 * 2 + 4, 61 * 2 + 4, u"\b\b\b\b"},
      {"preformatted without wrapping", "white-space:pre", 70, 70, u"yz\n"},
      {"a tab", "", 64, 64, u"\t"},
  };
  for (const edit_case& c : cases) {
    // Paragraphs of 60 units, the third of 200 wrapped over lines of 40 columns.
    std::string text = paragraph_lines(6, 60);
    text.insert(61 * 2, paragraph_lines(1, 140).substr(0, 140));
    paragraphs_page p(text, c.style);
    p.editor()->select(p.v(), c.anchor, c.caret);
    for (char16_t k : c.keys) {
      const uint64_t before = d2d::text_analysis::units_computed();
      if (k == u'\n') p.key(keys::enter);
      else if (k == u'\b') p.key(keys::backspace);
      else if (k == 0x7f) p.key(keys::del);
      else p.type(std::u16string(1, k));
      if (c.alone) EXPECT_LT(d2d::text_analysis::units_computed() - before, text.size()) << c.name << ": the paragraphs alone";
    }
    const std::string edited = p.flow();
    EXPECT_EQ(edited, p.fresh_flow()) << c.name;
  }
}

TEST(TextEditorParagraphs, UndoAndPasteKeepTheFlowAsFromScratch) {
  paragraphs_page p(paragraph_lines(8, 30));
  p.editor()->select(p.v(), 40, 40);
  p.editor()->paste_text(p.v(), tool::wchars(u"two\nnew lines\n"));
  p.settle();
  EXPECT_EQ(p.flow(), p.fresh_flow()) << "pasted";
  p.editor()->select(p.v(), 40, 40);
  p.editor()->paste_text(p.v(), tool::wchars(u"more"));
  p.settle();
  p.editor()->undo(p.v());
  p.settle();
  EXPECT_EQ(p.flow(), p.fresh_flow()) << "undone";
  EXPECT_EQ(p.value_text(u"t").substr(40, 14), "two\nnew lines\n");
}

}  // namespace
