// Caret moves through laid-out content: by character, word and line, to caret stops and the
// edges of blocks, across a BR, images and a disabled button (atomic boxes whose edges are caret
// stops), and a move that would go round for ever.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/ctl.h"
#include "html/dom/caret_walker.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "layout_fixture.h"

namespace {

const char* moves_page =
    "<div id=root style='font:16px DejaVu Sans'>"
    "<p id=words style='width:120px'>hello world, again and again</p>"
    "<p id=br>one<br>two<br></p>"
    "<p id=img>a<img style='width:12px;height:12px'>b</p>"
    "<p id=lone><img style='width:12px;height:12px'></p>"
    "<p id=btn>x<button disabled>press</button>y</p>"
    "</div>";

struct moves_doc {
  layout_test::laid_out r = layout_test::lay_out(moves_page, 600, 400);
  html::view* v = r.view.ptr();
  html::element* root = r.by_id(u"root");
  html::node* text_of(const char16_t* id, int child) const { return r.by_id(id)->get_child_nodes_slice()[size_t(child)].ptr(); }
};

using layout_test::caret_place;

// "text:3b" style names: the first word of a text node, or an element's tag.
std::string moves_name(const html::bookmark& b) {
  if (!b.is_live()) return "none";
  std::string who;
  if (b.target->is_text()) {
    tool::ustring t = b.target->get_text();
    for (size_t i = 0; i < t.length() && t[i] != u' ' && t[i] != u','; ++i) who += char(t[i]);
  } else {
    tool::string name = b.target->get_node_name();
    who = std::string(name.c_str());
  }
  return who + ":" + std::to_string(b.pos) + (b.after ? "a" : "b");
}

TEST(CaretMoves, MovesByKind) {
  moves_doc d;
  html::node* words = d.text_of(u"words", 0);
  html::node* one = d.text_of(u"br", 0);
  html::node* two = d.text_of(u"br", 2);
  html::node* x = d.text_of(u"btn", 0);
  html::node* y = d.text_of(u"btn", 2);
  html::node* a = d.text_of(u"img", 0);
  html::node* bb = d.text_of(u"img", 2);
  html::node* lone = d.text_of(u"lone", 0);
  struct move_case {
    const char* name;
    html::bookmark from;
    int kind;
    const char* to;
  } cases[] = {
      {"right a character", caret_place(words, 0, false), 1, "hello:0a"},
      {"word right to the word's end", caret_place(words, 0, false), 7, "hello:4a"},
      {"word right over the space", caret_place(words, 4, true), 7, "hello:5a"},
      {"word left to the word's start", caret_place(words, 9, false), 6, "hello:6b"},
      {"word left from a word's start", caret_place(words, 6, false), 6, "hello:5b"},
      {"no word right at a paragraph's end", caret_place(words, 27, true), 7, "hello:27a"},
      {"no word left at a paragraph's start", caret_place(words, 0, false), 6, "hello:0b"},
      {"next stop", caret_place(words, 2, false), 16, "hello:2a"},
      {"previous stop", caret_place(words, 2, false), 17, "hello:1b"},
      {"text block's first", caret_place(words, 9, false), 14, "hello:0b"},
      {"text block's last", caret_place(words, 9, false), 15, "hello:27a"},
      {"element's first", caret_place(two, 1, false), 10, "hello:0b"},
      {"element's last", caret_place(words, 1, false), 11, "y:0a"},
      {"past a BR before text goes to the text", caret_place(one, 2, true), 16, "two:0b"},
      {"over the disabled button", caret_place(x, 0, true), 16, "y:0b"},
      {"right over the disabled button to its far edge", caret_place(x, 0, true), 1, "button:0a"},
      {"back over the disabled button to its near edge", caret_place(y, 0, false), 17, "button:0b"},
      {"block edges count with 18: the BR ending the paragraph", caret_place(two, 2, true), 18, "br:0a"},
      {"right onto an image's far edge", caret_place(a, 0, true), 1, "img:0a"},
      {"left onto an image's near edge", caret_place(bb, 0, false), 0, "img:0b"},
      {"next stop passes an image", caret_place(a, 0, true), 16, "b:0b"},
      {"previous stop before an image", caret_place(bb, 0, false), 17, "img:0b"},
      {"a lone image's edges: first", lone->make_end_position(), 14, "img:0b"},
      {"a lone image's edges: last", lone->make_start_position(), 15, "img:0a"},
      {"a lone image's edges: next", lone->make_start_position(), 16, "img:0a"},
      {"a lone image's edges: previous", lone->make_end_position(), 17, "img:0b"},
  };
  for (const move_case& c : cases) {
    html::bookmark b = c.from;
    bool moved = d.root->move_caret_in_layout(d.v, b, c.kind, {});
    EXPECT_EQ(moves_name(b), c.to) << c.name << (moved ? "" : " (failed)");
  }
}

TEST(CaretMoves, BrAndButtonEdgesAsCaretStops) {
  moves_doc d;
  html::element* br = d.r.by_id(u"br");
  html::node* first_br = br->get_child_nodes_slice()[1].ptr();
  html::node* last_br = br->get_child_nodes_slice()[3].ptr();
  html::node* button = d.r.by_id(u"btn")->get_child_nodes_slice()[1].ptr();
  html::node* img = d.text_of(u"img", 1);
  html::node* lone = d.text_of(u"lone", 0);
  struct stop_case {
    const char* name;
    html::bookmark at;
    bool stop;
  } cases[] = {
      {"after a BR followed by text", first_br->make_end_position(), false},
      {"after a BR ending the paragraph", last_br->make_end_position(), true},
      {"before a BR after text", last_br->make_start_position(), false},
      {"a disabled button's edges", button->make_start_position(), true},
      {"", button->make_end_position(), true},
      {"an image's edges, between text", img->make_start_position(), true},
      {"", img->make_end_position(), true},
      {"a lone image's edges", lone->make_start_position(), true},
      {"", lone->make_end_position(), true},
  };
  for (const stop_case& c : cases) EXPECT_EQ(c.at.advance_into(d.v), c.stop) << c.name;
  // Inside the button the caret is the button's own affair, never a move of the page's.
  EXPECT_FALSE(d.root->caret_in_scope(d.v, caret_place(button->get_first_child(), 0, false)));
  EXPECT_TRUE(d.root->caret_in_scope(d.v, button->make_end_position()));
  // The element positions inside that are stops: paragraph edges are refused, so the first is
  // the BR ending its paragraph and the last the far edge of the button.
  EXPECT_EQ(moves_name(d.root->first_caret_stop(d.v)), "br:0a");
  EXPECT_EQ(moves_name(d.root->last_caret_stop(d.v)), "button:0a");
  // Without one, the end and the start.
  html::element* words = d.r.by_id(u"words");
  EXPECT_TRUE(words->first_caret_stop(d.v).same_as(words->make_end_position()));
  EXPECT_TRUE(words->last_caret_stop(d.v).same_as(words->make_start_position()));
}

// A behavior that keeps its element whole.
class moves_atomic_ctl : public html::ctl {
public:
  bool is_atomic(const html::element*) const override { return true; }
};

TEST(CaretMoves, AtomicInlineBoxes) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=host><br id=br><button id=button>b</button><select id=select></select><hr id=hr><img id=img>"
      "<span id=span>s</span><span id=block style='display:inline-block'>i</span>"
      "<span id=hidden style='display:inline-block;visibility:none'>h</span><span id=told>t</span></div>",
      400, 300);
  html::view* v = r.view.ptr();
  r.by_id(u"told")->behaviors = new moves_atomic_ctl();
  struct atom_case {
    const char16_t* id;
    bool plain, editable;
  } cases[] = {
      {u"br", true, true},       {u"button", true, true}, {u"select", true, true}, {u"hr", true, true},
      {u"img", true, true},      {u"span", false, false}, {u"block", false, true}, {u"hidden", false, false},
      {u"told", false, true},
  };
  html::element* host = r.by_id(u"host");
  for (bool editable : {false, true}) {
    if (editable) host->state |= html::state::content_editable;
    for (const atom_case& c : cases)
      EXPECT_EQ(r.by_id(c.id)->is_atomic_inline(v), editable ? c.editable : c.plain) << std::string(c.id, c.id + 6) << editable;
  }
  // An editable atomic box is stepped over whole: from inside it to its end, then out.
  html::element* block = r.by_id(u"block");
  block->state |= html::state::content_editable;
  html::bookmark b = layout_test::caret_place(block->get_first_child(), 0, false);
  char16_t passed = 0;
  ASSERT_TRUE(block->next_position(b, passed));
  EXPECT_TRUE(b.same_as(block->make_end_position()));
}

TEST(CaretMoves, LinesUpAndDown) {
  moves_doc d;
  html::node* words = d.text_of(u"words", 0);
  html::bookmark b = caret_place(words, 1, false);
  gool::rect first = b.caret_rect(d.v);
  gool::point at{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
  // Up from the first line finds nothing and leaves the caret.
  EXPECT_FALSE(html::element::move_caret_within(d.v, d.root, b, 4, at));
  EXPECT_EQ(moves_name(b), "hello:1b");
  ASSERT_TRUE(html::element::move_caret_within(d.v, d.root, b, 5, at));
  gool::rect second = b.caret_rect(d.v);
  EXPECT_GT(second.top, first.top);
  EXPECT_NEAR(second.left, first.left, 10);
  EXPECT_EQ(moves_name(b).substr(0, 6), "hello:");
  gool::point below{(second.left + second.right) / 2, (second.top + second.bottom) / 2};
  ASSERT_TRUE(html::element::move_caret_within(d.v, d.root, b, 4, below));
  // Back at the caret's x, between "h" and "e": the place after "h" is the one it started at.
  EXPECT_EQ(moves_name(b), "hello:0a");
  EXPECT_EQ(b.caret_rect(d.v).left, first.left);
  // Down from the last line of the last paragraph: nothing below.
  html::bookmark last = caret_place(d.text_of(u"btn", 2), 0, true);
  gool::rect r = last.caret_rect(d.v);
  EXPECT_FALSE(html::element::move_caret_within(d.v, d.root, last, 5, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
  EXPECT_EQ(moves_name(last), "y:0a");
  // Down from a paragraph's last line within that paragraph: the move fails and keeps the caret.
  html::bookmark end = caret_place(words, 27, true);
  gool::rect e = end.caret_rect(d.v);
  EXPECT_FALSE(html::element::move_caret_within(d.v, d.r.by_id(u"words"), end, 5, {(e.left + e.right) / 2, (e.top + e.bottom) / 2}));
  EXPECT_EQ(moves_name(end), "hello:27a");
}

TEST(CaretMoves, LinesStepByLineBoxes) {
  // Lines of different heights, an empty paragraph, a block with padding around a paragraph and
  // a gap below it: each move lands on the next line box, keeping the caret's x.
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=lines style='font:16px DejaVu Sans;width:300px'>"
      "<p style='margin:0;line-height:20px'>alpha one<br>alpha two</p>"
      "<p style='margin:0;line-height:48px'> </p>"
      "<div style='padding:10px 0 300px'><p style='margin:0;font-size:28px;line-height:40px'>beta one</p></div>"
      "<p style='margin:0;line-height:16px'>gamma</p>"
      "</div>",
      600, 800);
  html::view* v = r.view.ptr();
  html::element* lines = r.by_id(u"lines");
  html::bookmark start = caret_place(lines->get_first_element_child()->get_first_child(), 2, false);
  int x = start.caret_rect(v).left;
  // Each place with the top of its caret; "|" where a move found no line.
  auto walk = [&](html::bookmark b, int kind) {
    auto place = [&] { return moves_name(b) + "@" + std::to_string(b.caret_rect(v).top); };
    std::string out = place();
    for (int guard = 0; guard < 20; ++guard) {
      gool::rect c = b.caret_rect(v);
      if (!html::element::move_caret_within(v, lines, b, kind, {x, (c.top + c.bottom) / 2})) return out + " |";
      out += " " + place();
    }
    return out + " (went round)";
  };
  EXPECT_EQ(walk(start, 5), "alpha:2b@0 alpha:1a@20 :0b@54 beta:0a@101 gamma:1b@438 |");
  html::element* gamma = lines->get_last_element_child();
  EXPECT_EQ(walk(caret_place(gamma->get_first_child(), 2, false), 4), "gamma:2b@438 beta:0a@101 :0b@54 alpha:1a@20 alpha:1a@0 |");
  // From the end of the first line: the x past a shorter line takes that line's end.
  start = caret_place(start.target.ptr(), 8, true);
  x = start.caret_rect(v).left;
  EXPECT_EQ(walk(start, 5), "alpha:8a@0 alpha:8a@20 :0b@54 beta:5b@101 gamma:4a@438 |");
}

// A text node whose steps go round between two of its positions and never reach a stop.
class moves_round_text : public html::text {
public:
  moves_round_text() : html::text(tool::wchars(u"abcd", 4)) {}
  bool next_position(html::bookmark& b, char16_t& passed) const override { return round(b, passed); }
  bool move_caret_position(html::view*, html::bookmark& b, int, tool::array<char16_t>*) const override {
    char16_t passed = 0;
    return round(b, passed);
  }
  bool advance_position_into(const html::bookmark&) const override { return false; }

private:
  static bool round(html::bookmark& b, char16_t& passed) {
    passed = 0;
    b.pos = b.pos == 1 ? 2 : 1;
    b.after = false;
    return true;
  }
};

TEST(CaretMoves, StepsThatGoRoundEnd) {
  moves_doc d;
  html::element* p = d.r.by_id(u"words");
  html::node_handle t(new moves_round_text());
  p->append_child(t, nullptr);
  for (int kind : {0, 2, 16, 18}) {
    html::bookmark b = caret_place(t.ptr(), 0, false);
    EXPECT_FALSE(p->move_caret_in_layout(d.v, b, kind, {})) << kind;
    EXPECT_EQ(b.pos, 0) << kind;
  }
  html::caret_walker walk(caret_place(t.ptr(), 0, false), caret_place(t.ptr(), 3, false), true);
  html::bookmark at;
  int yielded = 0;
  while (walk.next(at) && yielded < 100) ++yielded;
  EXPECT_LT(yielded, 10);
}

}  // namespace
