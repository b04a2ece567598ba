// Style readings of table sizing: the weights of "*" lengths and percentages, and which rows
// take part in table layout.
#include "html/layout/table/table_cell_styles.h"

#include <gtest/gtest.h>

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace {

using namespace html;
using tool::handle;

// Weights are integers in thousandths: "2*" is 2000 and "0.5*" is 500. A percentage is measured on
// the same scale as ten per percent, so 50% is 500 and 12.5% is 125. A negative star weighs
// nothing, like pixels, auto and empty text.
TEST(TableCellStyles, WeighsStarLengthsAndPercentages) {
  struct weight_case {
    const char16_t* text;
    int32_t weight, with_percentages;
  } cases[] = {{u"2*", 2000, 2000}, {u"0.5*", 500, 500}, {u"50%", 0, 500}, {u"12.5%", 0, 125},
               {u"40px", 0, 0},     {u"auto", 0, 0},     {u"-1*", 0, 0},  {u"", 0, 0}};
  for (const weight_case& c : cases) {
    length l;
    l.parse(tool::wchars(c.text, std::char_traits<char16_t>::length(c.text)), length::mode_pixels);
    std::string text(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(table_length_weight(l, false), c.weight) << text;
    // The second argument decides whether percentages take part; star lengths weigh the same
    // either way.
    EXPECT_EQ(table_length_weight(l, true), c.with_percentages) << text;
  }
}

// Hidden is the wider answer: no row display, collapse, the "none" visibility or absolute
// positioning each take a row out of layout. Collapsed is the narrower one, true here for
// visibility collapse, and such a row is hidden as well. Plain "hidden" visibility changes
// neither.
TEST(TableCellStyles, TellsHiddenAndCollapsedRows) {
  constexpr int32_t unset = style::unset;
  struct row_case {
    const char* name;
    int32_t display, visibility, position;
    bool hidden, collapsed;
  } cases[] = {
      {"shown", style::display_table_row, style::visible, unset, false, false},
      {"hidden visibility still takes room", style::display_table_row, style::hidden, unset, false, false},
      {"display none", style::display_none, unset, unset, true, false},
      {"display unset", unset, unset, unset, true, false},
      {"visibility collapse", style::display_table_row, style::collapse, unset, true, true},
      {"visibility none", style::display_table_row, style::visibility_none, unset, true, false},
      {"absolutely positioned", style::display_table_row, unset, style::absolute, true, false},
      {"relatively positioned", style::display_table_row, unset, style::relative, false, false},
  };
  for (const row_case& c : cases) {
    // A new row and style for each case, so no value carries over from the one before.
    handle<element> tr(new element(tag::id_tr));
    handle<style> s(new style());
    s->display = c.display, s->visibility = c.visibility, s->position = c.position;
    // The used style is set by hand, which lets the readings run without a view or any style
    // resolution; this is why null can stand for the view below.
    tr->used_style = s;
    EXPECT_EQ(table_row_hidden(nullptr, tr.ptr()), c.hidden) << c.name;
    EXPECT_EQ(table_row_collapsed(nullptr, tr.ptr()), c.collapsed) << c.name;
  }
  EXPECT_TRUE(table_row_hidden(nullptr, nullptr)) << "a record without a row element";
}

}  // namespace
