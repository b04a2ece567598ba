// Positions in the tree: element steps (an empty element's two positions, a disabled element
// stepped over), document order of positions, and the caret walker in both directions.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "html/dom/caret_walker.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"

namespace html {
namespace {

struct caret_tree {
  // doc > div > (text "ab", span(empty), button[disabled](text "x"))
  tool::handle<document> doc{new document(tool::wchars(u"file:///caret.htm"), tag::id_html)};
  element_handle div{new element(tag::id_div)};
  node_handle text{new html::text(tool::wchars(u"ab", 2))};
  element_handle span{new element(tag::id_p)};
  element_handle button{new element(tag::id_button)};
  caret_tree() {
    doc->append_child(div, nullptr);
    div->append_child(text, nullptr);
    div->append_child(span, nullptr);
    div->append_child(button, nullptr);
    button->append_child(node_handle(new html::text(tool::wchars(u"x", 1))), nullptr);
    button->state |= state::disabled;
  }
};

bookmark caret_at(node* n, int32_t pos, bool after) {
  bookmark b;
  b.target = n;
  b.pos = pos;
  b.after = after;
  return b;
}

std::string caret_name(const caret_tree& t, const bookmark& b) {
  if (!b.is_valid()) return "none";
  const node* n = b.target.ptr();
  std::string who = n == t.div.ptr() ? "div" : n == t.span.ptr() ? "span" : n == t.button.ptr() ? "button" : n == t.text.ptr() ? "text" : n == t.doc.ptr() ? "doc" : "?";
  return who + ":" + std::to_string(b.pos) + (b.after ? "a" : "b");
}

TEST(CaretPositions, ElementsStepThroughTheirChildren) {
  caret_tree t;
  EXPECT_FALSE(t.span->make_start_position().same_as(t.span->make_end_position()));
  EXPECT_TRUE(t.span->is_position_at_last(t.span->make_end_position()));
  char16_t passed = 0;
  struct step_case {
    const char* name;
    bookmark from;
    bool next;
    const char* to;
  } cases[] = {
      {"into the first child", caret_at(t.div.ptr(), 0, false), true, "text:0b"},
      {"an empty element's start to its end", t.span->make_start_position(), true, "span:0a"},
      {"an empty element's end out of it", t.span->make_end_position(), true, "div:1a"},
      {"after a child to the next", caret_at(t.div.ptr(), 0, true), true, "div:1b"},
      {"a disabled element jumps to its end", caret_at(t.button.ptr(), 0, false), true, "button:0a"},
      {"and leaves from there", caret_at(t.button.ptr(), 0, true), true, "div:2a"},
      {"back into the last child", caret_at(t.div.ptr(), 0, true), false, "text:1a"},
      {"back before a child", caret_at(t.div.ptr(), 1, false), false, "div:0a"},
      {"back out of the first position", caret_at(t.div.ptr(), 0, false), false, "doc:0b"},
  };
  for (const step_case& c : cases) {
    bookmark b = c.from;
    const node* n = b.target.ptr();
    EXPECT_TRUE(c.next ? n->next_position(b, passed) : n->previous_position(b, passed)) << c.name;
    EXPECT_EQ(caret_name(t, b), c.to) << c.name;
  }
}

TEST(CaretPositions, PositionsFollowDocumentOrder) {
  caret_tree t;
  bookmark t3b = caret_at(t.text.ptr(), 1, false), t3a = caret_at(t.text.ptr(), 1, true), t4b = caret_at(t.text.ptr(), 2, false);
  EXPECT_LT(t3b, t3a);
  EXPECT_LT(t3a, t4b);
  // Between two children: after everything in the earlier, before the later.
  bookmark between = caret_at(t.div.ptr(), 1, false);
  EXPECT_LT(t4b, between);
  EXPECT_LT(between, t.span->make_start_position());
  EXPECT_LT(caret_at(t.div.ptr(), 0, false), caret_at(t.text.ptr(), 0, false));
  EXPECT_LT(bookmark(), t3b);
  EXPECT_TRUE(t3b.is_between(t3b, t4b));
  EXPECT_TRUE(t3b.is_between(t4b, t3b));
  EXPECT_FALSE(t4b.is_between(t3b, t4b));
  tool::array<int32_t> path;
  t3a.to_tree_path(path, nullptr);
  EXPECT_TRUE(bookmark::from_tree_path(path.to_slice(), t.doc.ptr()).same_as(t3a));
  EXPECT_TRUE(t.span->make_end_position().same_caret_place(t.button->make_start_position()));
}

TEST(CaretPositions, TheWalkerVisitsThePositionsBetweenTwoEnds) {
  caret_tree t;
  auto walk = [&](bookmark a, bookmark b, bool forward) {
    caret_walker w(a, b, forward);
    std::string out;
    bookmark at;
    for (int guard = 0; guard < 100 && w.next(at); ++guard) out += (out.empty() ? "" : " ") + caret_name(t, at);
    return out;
  };
  bookmark start = caret_at(t.text.ptr(), 0, false), end = caret_at(t.text.ptr(), 2, false);
  EXPECT_EQ(walk(start, end, true), "text:0b text:0a text:1b text:1a");
  EXPECT_EQ(walk(end, start, true), "text:0b text:0a text:1b text:1a");
  EXPECT_EQ(walk(start, end, false), "text:1a text:1b text:0a text:0b");
  EXPECT_EQ(walk(start, start, true), "");
  // Over the element boundary; the ends are taken without their after flags.
  EXPECT_EQ(walk(caret_at(t.text.ptr(), 1, true), t.span->make_end_position(), true), "text:2b div:0a div:1b span:0b span:0a");
  // Backwards the end's after flag is resolved first: the empty span's end becomes the place
  // after it; the text's last position and the start are one place, and the walk ends there.
  EXPECT_EQ(walk(caret_at(t.text.ptr(), 1, true), t.span->make_end_position(), false), "div:1b div:0a");
  EXPECT_EQ(walk(caret_at(t.div.ptr(), 0, false), caret_at(t.div.ptr(), 2, false), false),
            "div:1a span:0a span:0b div:1b div:0a text:1a text:1b text:0a text:0b div:0b");
}

TEST(CaretPositions, OrderByClimbingAgreesWithTreePaths) {
  caret_tree t;
  // A node outside its parent's child list (index -1) and one in another tree.
  element_handle lone(new element(tag::id_div));
  node_handle loose(new html::text(tool::wchars(u"z", 1)));
  loose->set_parent_link(t.div.ptr());
  node* button_text = t.button->get_first_child();
  bookmark all[] = {
      bookmark(),
      caret_at(t.doc.ptr(), 0, false),
      caret_at(t.div.ptr(), 0, false),
      caret_at(t.div.ptr(), 1, true),
      caret_at(t.div.ptr(), 2, false),
      caret_at(t.div.ptr(), -1, false),
      caret_at(t.text.ptr(), 0, false),
      caret_at(t.text.ptr(), 1, true),
      caret_at(t.text.ptr(), bookmark::unset, false),
      t.span->make_start_position(),
      t.span->make_end_position(),
      caret_at(t.button.ptr(), 0, false),
      caret_at(button_text, 0, true),
      caret_at(lone.ptr(), 0, false),
      caret_at(loose.ptr(), 0, false),
  };
  auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
  for (size_t i = 0; i < std::size(all); ++i)
    for (size_t j = 0; j < std::size(all); ++j) {
      tool::array<int32_t> a, b;
      all[i].to_tree_path(a, nullptr);
      all[j].to_tree_path(b, nullptr);
      EXPECT_EQ(sign(bookmark::compare(all[i], all[j])), sign(bookmark::compare_paths(a.to_slice(), b.to_slice()))) << i << " vs " << j;
    }
  bookmark x = all[6], y = all[10];
  x.swap(y);
  EXPECT_TRUE(x.same_as(all[10]) && y.same_as(all[6]));
}

// The first and last caret stops of a tree 10,000 levels deep, the line break at its bottom,
// are found in one walk down: each step climbing to the element to check that it stayed
// inside took 24 s under the sanitizers.
TEST(CaretPositions, TheStopsOfADeepTreeTakeOneWalk) {
  tool::handle<document> doc(new document(tool::wchars(u"file:///deep.htm"), tag::id_html));
  element_handle top(new element(tag::id_div));
  doc->append_child(top, nullptr);
  element* inner = top.ptr();
  for (int i = 0; i < 10000; ++i) {
    element_handle link(new element(tag::id_a));
    inner->append_child(link, nullptr);
    inner = link.ptr();
  }
  element_handle br(new element(tag::id_br));
  inner->append_child(br, nullptr);
  const auto started = std::chrono::steady_clock::now();
  const bookmark first = top->first_caret_position(), last = top->last_caret_position();
  // Styling the 10,000 elements alone takes about a second under the sanitizers.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  EXPECT_TRUE(first.same_as(br->make_start_position()));
  EXPECT_TRUE(last.same_as(br->make_end_position()));
  // A walk from a position outside the element stays where it was.
  const bookmark outside = caret_at(doc.ptr(), 0, false);
  EXPECT_TRUE(inner->caret_stop_from(outside, true).same_as(outside));
}

}  // namespace
}  // namespace html
