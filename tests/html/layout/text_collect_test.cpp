// Collecting a paragraph's inline content into one text: white space after line breaks and at
// the edges, text-transform, placeholders for atomic elements, preformatted line ends, the
// backslash of Japanese and Korean text, and a deep nesting walked without recursion.
#include "html/layout/text_collect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "support/small_stack.h"

namespace {

using html::tflow::text_analysis;

// Gives an element the few style fields these tests depend on; the rest stay as the style
// constructor leaves them. Callers assign the result to used_style directly, so no style sheet
// takes part.
tool::handle<html::style> text_collect_style(int32_t display, int32_t white_space, int32_t transform) {
  tool::handle<html::style> s(new html::style());
  s->display = display;
  s->visibility = html::style::visible;
  s->white_space = white_space;
  s->text_transform = transform;
  return s;
}

// Children: a text, "<br>" a br, "<b>" an inline-block (a placeholder), "<f>" a float and "<a>"
// an absolutely positioned element (placeholders that take no room), "<i>text" an inline element
// holding the text.
std::u16string text_collect_run(std::vector<std::u16string> children, int32_t white_space, int32_t transform,
                                const char16_t* lang = u"") {
  html::element_handle block(new html::element(html::tag::id_p));
  auto inline_style = text_collect_style(html::style::display_inline, html::style::unset, html::style::unset);
  // The markers are compared as whole strings, so a child such as "<b>x" would go in as literal
  // text. Only "<i>" is matched as a prefix.
  for (const std::u16string& c : children) {
    if (c == u"<br>" || c == u"<b>" || c == u"<f>" || c == u"<a>") {
      html::element_handle e(new html::element(c == u"<br>" ? html::tag::id_br : html::tag::id_button));
      block->append_child(e, nullptr);
      // A br shares inline_style with the "<i>" elements, while every other marker gets a style
      // object of its own. The next two lines write to that object, and on a shared one they would
      // turn the br and "<i>" elements into floats or positioned elements too.
      e->used_style = c == u"<br>" ? inline_style : text_collect_style(html::style::display_inline_block, html::style::unset, html::style::unset);
      if (c == u"<f>") e->used_style->float_ = tool::value::make_int(2);
      if (c == u"<a>") e->used_style->position = html::style::absolute;
    } else if (c.rfind(u"<i>", 0) == 0) {
      html::element_handle e(new html::element(html::tag::id_div));
      // Skips the three units of "<i>": "<i> c  " leaves the text " c  ", with its spaces intact
      // for the collapsing under test.
      e->append_child(html::node_handle(new html::text(tool::wchars(c.data() + 3, c.size() - 3))), nullptr);
      block->append_child(e, nullptr);
      e->used_style = inline_style;
    } else {
      block->append_child(html::node_handle(new html::text(tool::wchars(c.data(), c.size()))), nullptr);
    }
  }
  block->used_style = text_collect_style(html::style::display_block, white_space, transform);
  text_analysis a(nullptr);
  tool::array<char16_t> out;
  // The third argument is true for unset and 0, where runs of spaces collapse, and false for 2 and
  // 3, where they stay: with 2, "c  d" keeps both spaces.
  html::tflow::white_space_variant variant(a, out, white_space != 2 && white_space != 3, tool::wchars(lang));
  // The walk hands over the content piece by piece, and the variant appends each piece to out. It
  // is one variant for the whole paragraph, so a space or a word can be judged across element
  // borders.
  html::tflow::collect_inline_text(nullptr, block.ptr(), block->get_child_nodes_slice(),
                                   [&](tool::wchars piece, tool::slice<uint64_t> marks, html::node* n) {
                                     variant.append_piece(nullptr, piece, marks, n);
                                   });
  // Must come after the last piece and before out is read.
  variant.finish();
  // Built from pointer and length because placeholders are zero units, at which a terminated
  // string would end.
  return std::u16string(out.data(), out.length());
}

TEST(TextCollection, ParagraphContentBecomesOneText) {
  constexpr int32_t unset = html::style::unset;
  struct collect_case {
    const char* name;
    std::vector<std::u16string> children;
    int32_t white_space, transform;
    const char16_t* lang;
    // Expected text, with U+0000 for each br or placeholder. Rows holding one give the length
    // explicitly: u"a\0b" without the 3 would compare as just "a". Around an inline-block both
    // spaces stay, "a \0 c" with 5 units; around a float one is left, after the placeholder, "a\0
    // c" with 4.
    std::u16string text;
  };
  const collect_case cases[] = {
      {"space after a br is dropped", {u"a", u"<br>", u" b"}, unset, unset, u"", std::u16string(u"a\0b", 3)},
      {"blank text after a br is skipped", {u"a", u"<br>", u"  ", u"<i>b"}, unset, unset, u"", std::u16string(u"a\0b", 3)},
      {"leading and repeated spaces", {u"  a   b ", u"<i> c  "}, 0, unset, u"", u"a b c"},
      {"an inline element holding a space", {u"a", u"<i> ", u"b"}, unset, unset, u"", u"a b"},
      {"placeholders keep their spaces", {u"a ", u"<b>", u" c"}, unset, unset, u"", std::u16string(u"a \0 c", 5)},
      // Floats and positioned elements take no room: the spaces about them collapse into one,
      // and none is left before the first text.
      {"spaces about floats collapse", {u"a ", u"<f>", u" c"}, unset, unset, u"", std::u16string(u"a\0 c", 4)},
      {"floats at the start", {u"\n", u"<f>", u"\n", u"<a>", u" ", u"<f>", u"\n", u"<i> c"}, unset, unset, u"",
       std::u16string(u"\0\0\0c", 4)},
      {"a float before an inline-block", {u"<f>", u" ", u"<b>", u" c"}, unset, unset, u"", std::u16string(u"\0\0 c", 4)},
      {"floats in preformatted text", {u"a ", u"<f>", u" c"}, 2, unset, u"", std::u16string(u"a \0 c", 5)},
      {"capitalize", {u"one-two (three) x2y 2x"}, unset, 1, u"", u"One-Two (Three) X2y 2x"},
      {"capitalize across elements", {u"one", u"<i>two", u" three"}, unset, 1, u"", u"Onetwo Three"},
      {"uppercase", {u"stra\u00DFe \u00E9t\u00E9"}, unset, 2, u"", u"STRA\u00DFE \u00C9T\u00C9"},
      {"lowercase", {u"ABC D\u00C9F"}, unset, 3, u"", u"abc d\u00E9f"},
      {"pre line ends", {u"a\r\nb\rc  d\n"}, 2, unset, u"", u"a\nb\nc  d\n"},
      {"pre keeps a br's spaces", {u"a", u"<br>", u" b"}, 2, unset, u"", std::u16string(u"a\0 b", 4)},
      {"backslash in Japanese", {u"C:\\x"}, unset, unset, u"ja-JP", u"C:\u00A5x"},
      {"backslash in Korean", {u"C:\\x"}, unset, unset, u"ko", u"C:\u20A9x"},
      {"backslash in English", {u"C:\\x"}, unset, unset, u"en", u"C:\\x"},
  };
  // The row's name is printed on failure, and the remaining rows still run.
  for (const collect_case& c : cases) EXPECT_EQ(text_collect_run(c.children, c.white_space, c.transform, c.lang), c.text) << c.name;
}

// Each class number from 0 to 15 has at least one row. Lookalikes are pinned down on purpose: the
// no-break space 0xA0 is 11 and not 0 like the plain space, carriage return and line feed differ,
// and the fullwidth digit 0xFF15 shares class 2 with '7'. The lookup takes a single UTF-16 unit,
// so a lone surrogate such as 0xD800 needs a class as well.
TEST(TextCollection, CharacterClassesFollowTheTable) {
  struct {
    char16_t c;
    int cls;
  } cases[] = {{u' ', 0}, {u'\t', 0}, {u'A', 1}, {u'@', 1}, {u'~', 1}, {u'7', 2}, {0xFF15, 2}, {u'(', 3},
               {u'"', 3}, {u'!', 4}, {u'\\', 4}, {u'|', 4}, {u'\r', 5}, {u'\n', 6}, {0xAD, 7}, {0x3042, 8},
               {0x5D0, 9}, {0x627, 9}, {0x2009, 10}, {0x200B, 10}, {0xA0, 11}, {0x200E, 12}, {0x200F, 13},
               {0xAC00, 14}, {0xD800, 15}, {0xFF21, 1}, {0xE9, 1}};
  // The cast prints the unit as a decimal number, so a failure at 0xA0 reads 160.
  for (auto& c : cases) EXPECT_EQ(html::tflow::char_class(c.c), c.cls) << int(c.c);
}

TEST(TextCollection, DeeplyNestedInlineElementsAreWalkedWithoutRecursion) {
  // Building the chain, walking it and releasing it when block goes out of scope all happen inside
  // this lambda, so each of them has to fit the small stack.
  test_support::run_on_small_stack([] {
    html::element_handle block(new html::element(html::tag::id_p));
    block->used_style = text_collect_style(html::style::display_block, html::style::unset, html::style::unset);
    auto inline_style = text_collect_style(html::style::display_inline, html::style::unset, html::style::unset);
    html::element* at = block.ptr();
    for (int i = 0; i < test_support::deep_chain_levels; ++i) {
      html::element_handle e(new html::element(html::tag::id_div));
      at->append_child(e, nullptr);
      e->used_style = inline_style;
      // The handle e ends with this iteration; the raw pointer stays usable because the parent
      // holds the appended child.
      at = e.ptr();
    }
    // The only text sits below the last level, so "deep" comes out only if the walk reaches the
    // bottom, and comes out once only if nothing is visited twice.
    at->append_child(html::node_handle(new html::text(tool::wchars(u"deep"))), nullptr);
    std::u16string out;
    html::tflow::collect_inline_text(nullptr, block.ptr(), block->get_child_nodes_slice(),
                                     [&](tool::wchars piece, tool::slice<uint64_t>, html::node*) { out.append(piece.start, piece.length); });
    EXPECT_EQ(out, u"deep");
  }, test_support::deep_chain_stack);
}

}  // namespace
