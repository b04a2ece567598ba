// Pasted HTML in the rich-text editor: where fragments of each shape go (inline runs, blocks,
// list items, rows, the empty line, over a selection and at a drop point), each one undo step
// taken back and forth exactly; pasted images; the "pastehtml" and "pasteimage" handlers that
// take, replace or clear a paste; and pastes refused with nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gool/bitmap.h"
#include "html/dom/text.h"
#include "html/view/clipboard_data.h"
#include "html/view/clipboard_html_format.h"
#include "richtext_page.h"
#include "support/strings.h"
#include "support/tree_soundness.h"
#include "tool/value/value_items.h"

namespace {

using controls_test::markup_of;
using controls_test::richtext_page;
using html::bookmark;

tool::bytes bytes_of(const std::string& s) { return tool::bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// The text node at the path loses its characters: the empty line Enter leaves.
void empty_text_at(richtext_page& p, const std::vector<int>& path) {
  static_cast<html::text*>(p.node_at(path))->set_text(tool::wchars(), p.v());
}

struct import_case {
  const char* name;
  const char* content;
  // Emptied first when not empty.
  std::vector<int> empty_line;
  const char* pasted;
  // The insertion point; an empty path pastes at the selection.
  std::vector<int> at;
  int pos;
  // Selected first when its path is not empty: anchor, then caret.
  std::vector<int> anchor_path, caret_path;
  int anchor_pos, caret_pos;
  const char* expected;
  // The insertion point has the after flag: after the last child.
  bool after_last = false;
};

const import_case import_cases[] = {
    {"two paragraphs mid-paragraph split it up to its container", "<p>abcd</p>", {},
     "<html><!--StartFragment--><p>X</p><p>Y</p><!--EndFragment--></html>", {0, 0}, 2, {}, {}, 0, 0, "<p>ab</p><p>X</p><p>Y</p><p>cd</p>"},
    {"inline content stays in the paragraph", "<p>abcd</p>", {}, "<html><!--StartFragment--><b>X</b>y<!--EndFragment--></html>", {0, 0}, 2,
     {}, {}, 0, 0, "<p>ab<b>X</b>ycd</p>"},
    {"inline content inside a b splits the b only", "<p><b>abcd</b></p>", {}, "<i>X</i>", {0, 0, 0}, 2, {}, {}, 0, 0,
     "<p><b>ab</b><i>X</i><b>cd</b></p>"},
    {"one paragraph's content between markers is inline", "<p>abcd</p>", {}, "<p><!--StartFragment-->X<b>Y</b><!--EndFragment--></p>",
     {0, 0}, 2, {}, {}, 0, 0, "<p>abX<b>Y</b>cd</p>"},
    {"without markers the whole body goes in", "<p>abcd</p>", {}, "<html><head><title>t</title></head><body><p>X</p></body></html>",
     {0, 0}, 4, {}, {}, 0, 0, "<p>abcd</p><p>X</p>"},
    {"blocks replace the empty paragraph", "<p>a</p><p>x</p>", {1, 0}, "<p>X</p><h2>Y</h2>", {1, 0}, 0, {}, {}, 0, 0,
     "<p>a</p><p>X</p><h2>Y</h2>"},
    {"a list pasted into an empty item gives its items to the list", "<ul><li>a</li><li>x</li></ul>", {0, 1, 0},
     "<ul><li>X</li><li>Y</li></ul>", {0, 1, 0}, 0, {}, {}, 0, 0, "<ul><li>a</li><li>X</li><li>Y</li></ul>"},
    {"inline content fills the empty line", "<p>a</p><p>x</p>", {1, 0}, "<b>X</b>", {1, 0}, 0, {}, {}, 0, 0,
     "<p>a</p><p><b>X</b></p>"},
    {"rows at the start of a row go before it", "<table><tr><td>a</td></tr></table>", {},
     "<table><tr><td>X</td></tr><tr><td>Y</td></tr></table>", {0, 0, 0}, 0, {}, {}, 0, 0,
     "<table><tr><td>X</td></tr><tr><td>Y</td></tr><tr><td>a</td></tr></table>"},
    {"rows at the end of a row go after it", "<table><tr><td>a</td></tr></table>", {}, "<table><tr><td>X</td></tr></table>",
     {0, 0, 0}, 0, {}, {}, 0, 0, "<table><tr><td>a</td></tr><tr><td>X</td></tr></table>", true},
    {"a selection is replaced", "<p>abcd</p>", {}, "<b>X</b>", {}, 0, {0, 0}, {0, 0}, 1, 3, "<p>a<b>X</b>d</p>"},
    {"a drop after the selection moves back with its deletion", "<p>abcdef</p>", {}, "<b>X</b>", {0, 0}, 5, {0, 0}, {0, 0}, 1, 3,
     "<p>ade<b>X</b>f</p>"},
    {"a drop before the selection leaves it", "<p>abcdef</p>", {}, "<b>X</b>", {0, 0}, 1, {0, 0}, {0, 0}, 3, 5,
     "<p>a<b>X</b>bcdef</p>"},
};

TEST(HtmlImport, FragmentsGoInByTheirShape) {
  for (const import_case& c : import_cases) {
    SCOPED_TRACE(c.name);
    richtext_page p(c.content);
    if (!c.empty_line.empty()) empty_text_at(p, c.empty_line);
    if (!c.caret_path.empty()) p.editor->select(p.v(), p.in(c.caret_path, c.caret_pos), p.in(c.anchor_path, c.anchor_pos));
    const std::string before = p.dump();
    const bookmark at = c.at.empty() ? bookmark() : p.in(c.at, c.pos, c.after_last);
    ASSERT_TRUE(p.editor->run_insert_html(p.v(), bytes_of(c.pasted), at, nullptr));
    EXPECT_EQ(markup_of(p.root()), c.expected);
    EXPECT_EQ(tree_soundness_fault(p.root()), nullptr);
    ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
    EXPECT_EQ(test_support::ascii(p.editor->history.undo_stack[0]->name), "insert html");
    p.expect_undo_redo(before, p.dump(), c.name);
  }
}

// What a page's paste handler does with the paste events that reach the editor's parent.
struct paste_handler : html::ctl {
  enum what { log_only, take, replace, clear };
  paste_handler(int code, what does) : code(code), does(does) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& ev) override {
    if (ev.is_sinking() || ev.get_type() != code) return false;
    auto& paste = static_cast<html::event_behavior&>(ev);
    data = paste.get_data();
    source = paste.source;
    if (does == replace) paste.source = replacement;
    if (does == clear) paste.source = nullptr;
    return does == take;
  }
  int code;
  what does;
  tool::value data;
  html::element_handle source, replacement;
};

std::string map_text(const tool::value& map) {
  std::string out;
  tool::for_each(map, [&](const tool::value& key, const tool::value& item) {
    out += test_support::ascii(key.to_string()) + "=" + test_support::ascii(item.to_string()) + " ";
    return true;
  });
  return out;
}

tool::handle<html::clipboard::html_item> item_of(const std::string& fragment, const char* url, const char* title) {
  tool::array<uint8_t> cf_html;
  html::clipboard::make_cf_html(bytes_of(fragment), tool::chars(url), cf_html);
  return new html::clipboard::html_item(tool::string(reinterpret_cast<const char*>(cf_html.data()), cf_html.length()), url, title);
}

html::element_handle parsed_fragment(const char* markup) {
  html::element_handle holder(new html::element(html::tag::id_div));
  richtext_page scratch("");
  scratch.v()->insert_html_text(holder.ptr(), tool::ustring::construct_utf8(bytes_of(markup)).to_slice(), tool::chars());
  return holder;
}

// A handler that takes the paste leaves the editor as it was; one that hands over another
// element has its fragment pasted; one that clears the source, or hands over the content
// around the insertion point or inside the editor, has nothing pasted.
TEST(HtmlImport, PasteHtmlHandlers) {
  struct handler_case {
    const char* name;
    paste_handler::what does;
    // 0 the handler's own fragment, 1 the editor's element, 2 its first paragraph.
    int replacement;
    bool done;
    const char* expected;
  };
  const handler_case cases[] = {
      {"nothing handled: the item is pasted", paste_handler::log_only, 0, true, "<p>ab<i>C</i>cd</p><p>e</p>"},
      {"taken by the handler", paste_handler::take, 0, true, "<p>abcd</p><p>e</p>"},
      {"replaced by the handler's fragment", paste_handler::replace, 0, true, "<p>ab<b>R</b>cd</p><p>e</p>"},
      {"cleared by the handler", paste_handler::clear, 0, false, "<p>abcd</p><p>e</p>"},
      {"replaced by what holds the insertion point", paste_handler::replace, 1, false, "<p>abcd</p><p>e</p>"},
      {"replaced by the editor's own content", paste_handler::replace, 2, false, "<p>abcd</p><p>e</p>"},
  };
  for (const handler_case& c : cases) {
    SCOPED_TRACE(c.name);
    richtext_page p("<p>abcd</p><p>e</p>");
    auto* handler = new paste_handler(0x8F, c.does);
    p.root()->parent()->attach_behavior(p.v(), handler);
    handler->replacement = c.replacement == 0 ? parsed_fragment("<b>R</b>") : c.replacement == 1 ? html::element_handle(p.root())
                                                                                                  : html::element_handle(p.root()->nth_element_child(1));
    const std::string before = p.dump();
    EXPECT_EQ(p.editor->run_insert_html(p.v(), item_of("<i>C</i>", "http://s/", "T")->markup(), p.in({0, 0}, 2),
                                        item_of("<i>C</i>", "http://s/", "T")),
              c.done);
    EXPECT_EQ(markup_of(p.root()), c.expected);
    EXPECT_EQ(tree_soundness_fault(p.root()), nullptr);
    ASSERT_TRUE(handler->source);
    EXPECT_TRUE(handler->source->is_document()) << "the source is the parsed page";
    EXPECT_EQ(map_text(handler->data), "url=http://s/ title=T ") << "no generator given, none sent";
    if (markup_of(p.root()) == "<p>abcd</p><p>e</p>") {
      EXPECT_FALSE(p.editor->history.can_undo());
      EXPECT_EQ(p.dump(), before);
    }
  }
}

TEST(HtmlImport, PastedImages) {
  tool::handle<gool::bitmap> image(new gool::bitmap(gool::size{2, 2}, true, true));
  {
    richtext_page p("<p>abcd</p>");
    ASSERT_TRUE(p.editor->paste_image(p.v(), image.ptr(), p.in({0, 0}, 2)));
    html::element* img = p.root()->find_by_tag(html::tag::id_img, false, false);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->parent(), p.root()->nth_element_child(0)) << "inline, in the paragraph";
    EXPECT_EQ(test_support::ascii(img->attributes.get(html::attribute_id_of_cstr("src"))).rfind("data:image/", 0), 0u);
    EXPECT_EQ(p.editor->history.undo_stack.length(), 1u);
  }
  {
    richtext_page p("<p>abcd</p>");
    auto* handler = new paste_handler(0x8D, paste_handler::take);
    p.root()->parent()->attach_behavior(p.v(), handler);
    const std::string before = p.dump();
    EXPECT_TRUE(p.editor->paste_image(p.v(), image.ptr(), p.in({0, 0}, 2)));
    EXPECT_EQ(p.dump(), before) << "the handler took the image";
    EXPECT_EQ(handler->data.get_resource(), image.ptr());
  }
}

// Refused pastes change nothing and record nothing.
TEST(HtmlImport, RefusedPastes) {
  richtext_page other("<p>x</p>");
  std::string huge = "<p>" + std::string((size_t(64) << 20) - 6, 'a') + "</p>";
  struct refused_case {
    const char* name;
    const std::string markup;
    int place;  // 0 mid-paragraph, 1 another page's node, 2 past the text's end
  };
  const refused_case cases[] = {
      {"an empty fragment", "<html><!--StartFragment--><!--EndFragment--></html>", 0},
      {"a position in another document", "<b>X</b>", 1},
      {"over 64 MiB", huge, 0},
  };
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.name);
    richtext_page p("<p>abcd</p>");
    const std::string before = p.dump();
    const bookmark at = c.place == 1 ? other.in({0, 0}, 1) : p.in({0, 0}, 2);
    EXPECT_FALSE(p.editor->run_insert_html(p.v(), bytes_of(c.markup), at, nullptr));
    EXPECT_EQ(p.dump(), before);
    EXPECT_FALSE(p.editor->history.can_undo());
  }
  EXPECT_EQ(edit_dump(other.root()), "div id=\"ed\"\n  p\n    \"x\"\n");
}

// Markup nested 10,000 deep goes in whole and comes out whole.
TEST(HtmlImport, DeepMarkup) {
  std::string nested;
  for (int i = 0; i < 10000; ++i) nested += "<span>";
  nested += "z";
  richtext_page p("<p>abcd</p>");
  const std::string before = p.dump();
  p.editor->run_insert_html(p.v(), bytes_of(nested), p.in({0, 0}, 2), nullptr);
  EXPECT_EQ(tree_soundness_fault(p.root()), nullptr);
  while (p.editor->history.can_undo()) p.editor->history.undo(p.v());
  EXPECT_EQ(p.dump(), before);
}

// A paste of a rule alone into an empty editor: no text to put the caret in, and still a caret.
TEST(HtmlImport, CaretAfterALoneRule) {
  richtext_page p("");
  ASSERT_TRUE(p.editor->run_insert_html(p.v(), bytes_of("<hr>"), p.root()->make_start_position(), nullptr));
  EXPECT_EQ(markup_of(p.root()), "<hr/>");
  EXPECT_TRUE(p.editor->get_caret().is_valid());
}

}  // namespace
