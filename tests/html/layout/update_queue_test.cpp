// The pending-update queue: changes queued per element with the strongest kind, flushed into
// relayouts that stop at the nearest relayout boundary (and give the layout a full pass would),
// at most ten relayout passes, flushes that grow with the document rather than its depth
// squared, removed elements dropped, and mutation scopes that defer the children-changed report
// to the end of the outermost scope.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "box_tree_dump.h"
#include "html/dom/descendant_walker.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/mutation_scope.h"
#include "layout_fixture.h"
#include "support/thread_cpu_time.h"

namespace {

using layout_test::lay_out;

// Counts its wake-ups; while looping, every repaint of a relayout root invalidates it again.
class update_counting_view : public html::view {
public:
  int wakes = 0;
  bool looping = false;
  void schedule_idle() override { ++wakes; }
  void refresh_element_area(html::element* e, const gool::rect& area) override {
    html::view::refresh_element_area(e, area);
    if (!looping || invalidating || !updates.flushing || !e->has_layout_data() || !e->get_layout_parent()) return;
    invalidating = true;
    if (html::element* c = e->get_first_element_child()) updates.invalidate_measure(this, c);
    invalidating = false;
  }
  bool invalidating = false;
};

std::string update_root_label(const layout_test::laid_out& r) {
  std::string out;
  for (const auto& w : r.view->updates.laid_out) {
    html::element* e = w.ptr();
    if (!out.empty()) out += ",";
    if (!e) out += "gone";
    else if (e == r.doc.ptr()) out += "document";
    else
      for (char16_t ch : e->attributes.get(html::attribute::id_id)) out += char(ch);
  }
  return out;
}

// Laid out, with what loading queued already flushed.
layout_test::laid_out settled(const std::string& markup, html::view* host = nullptr) {
  layout_test::laid_out r = lay_out(markup, 800, 600, host);
  r.view->on_idle();
  return r;
}

const char* const update_page =
    "<div id=outer style='width:400px'>"
    "<div id=frame style='width:300px;height:200px;overflow:hidden'>"
    "<div id=box style='width:200px;height:100px;overflow:hidden'>"
    "<div id=inner style='height:20px'></div><div id=sib style='height:5px'></div></div></div>"
    "<div id=after style='height:10px'></div></div>";

TEST(UpdateQueue, RelayoutStopsAtTheBoundaryAndMatchesAFullLayout) {
  struct relayout_case {
    const char16_t* id;
    const char16_t* style;  // null: a measure request without a change
    const char* root;       // what was laid out again
    std::string from, to;
  } cases[] = {
      // Measuring again stops at the box of its own size around it.
      {u"inner", nullptr, "box", "", ""},
      // A new style rebuilds the container's layout object: the box above it lays out again.
      {u"inner", u"height:50px", "frame", "id=inner style='height:20px'", "id=inner style='height:50px'"},
      // Nothing between it and the top stops the walk.
      {u"after", u"height:30px", "document", "id=after style='height:10px'", "id=after style='height:30px'"},
  };
  for (const relayout_case& c : cases) {
    layout_test::laid_out r = settled(update_page);
    html::element* e = r.by_id(c.id);
    ASSERT_NE(e, nullptr);
    if (c.style) e->set_attribute(html::attribute::id_style, c.style, r.view.ptr());
    else r.view->request_update(e, 4);
    // The idle pass: the pending restyle, then the flush.
    r.view->on_idle();
    EXPECT_EQ(update_root_label(r), c.root);
    EXPECT_EQ(r.view->updates.passes, 1);
    std::string changed = update_page;
    if (!c.from.empty()) changed.replace(changed.find(c.from), c.from.size(), c.to);
    EXPECT_EQ(box_tree::dump(r.view.ptr(), r.doc.ptr()), lay_out(changed, 800, 600).dump) << c.root;
    EXPECT_FALSE(r.view->updates.has_pending());
  }
}

// Several changes in one flush, in orders that make later walks meet earlier ones: below a
// pending root, they climb past boundaries to it; with none, they stop at the first boundary.
TEST(UpdateQueue, ChangesInOneFlushFindTheEarliestRootAboveThem) {
  const std::string page =
      "<div id=outer style='width:400px'>"
      "<div id=frame style='width:300px;height:200px;overflow:hidden'><div id=mid>"
      "<div id=a style='height:10px'></div><div id=b style='height:10px'></div></div></div>"
      "<div id=c style='height:10px'></div></div>";
  struct order_case {
    std::vector<const char16_t*> ids;  // each set to height:30px, in this order
    const char* roots;
  } cases[] = {
      {{u"a", u"b"}, "frame"},
      {{u"c", u"a", u"b"}, "document"},
      {{u"a", u"c", u"b"}, "frame,document"},
      {{u"b", u"mid", u"a", u"c"}, "frame,document"},
  };
  for (const order_case& c : cases) {
    layout_test::laid_out r = settled(page);
    std::string changed = page;
    for (const char16_t* id : c.ids) {
      r.by_id(id)->set_attribute(html::attribute::id_style, u"height:30px", r.view.ptr());
      std::string name;
      for (const char16_t* ch = id; *ch; ++ch) name += char(*ch);
      const std::string tag = "id=" + name + (name == "mid" ? ">" : " style='height:10px'>");
      changed.replace(changed.find(tag), tag.size(), "id=" + name + " style='height:30px'>");
    }
    r.view->on_idle();
    EXPECT_EQ(update_root_label(r), c.roots);
    EXPECT_EQ(box_tree::dump(r.view.ptr(), r.doc.ptr()), lay_out(changed, 800, 600).dump) << c.roots;
  }
}

TEST(UpdateQueue, KeepsTheStrongestKindAndWakesOnce) {
  tool::handle<update_counting_view> v(new update_counting_view());
  layout_test::laid_out r = settled(update_page, v.ptr());
  html::element* inner = r.by_id(u"inner");
  html::element* sib = r.by_id(u"sib");
  int before = v->wakes;
  v->request_update(inner, 2);
  v->request_update(inner, 5);
  v->request_update(sib, 5);
  v->request_update(sib, 2);
  v->request_update(sib, 0);
  EXPECT_EQ(v->wakes, before + 1);
  EXPECT_EQ(v->updates.queued_kind(inner), 5);
  EXPECT_EQ(v->updates.queued_kind(sib), 5);
  EXPECT_EQ(v->updates.items.length(), 2u);
  // Two content changes under one boundary: one root, one pass.
  v->update(false);
  EXPECT_EQ(update_root_label(r), "frame");
  EXPECT_EQ(v->updates.passes, 1);
  EXPECT_EQ(v->updates.queued_kind(inner), 0);
}

TEST(UpdateQueue, RemovedElementsLeaveTheQueue) {
  layout_test::laid_out r = settled(update_page);
  html::element* inner = r.by_id(u"inner");
  html::element_handle hold(inner);
  r.view->request_update(inner, 4);
  ASSERT_EQ(r.view->updates.queued_kind(inner), 4);
  inner->remove_from_parent(true, r.view.ptr());
  EXPECT_EQ(r.view->updates.queued_kind(inner), 0);
  r.view->update(false);
  std::string changed = update_page;
  const std::string gone = "<div id=inner style='height:20px'></div>";
  changed.erase(changed.find(gone), gone.size());
  EXPECT_EQ(box_tree::dump(r.view.ptr(), r.doc.ptr()), lay_out(changed, 800, 600).dump);
  // A disconnected element never enters the queue.
  r.view->request_update(inner, 5);
  EXPECT_EQ(r.view->updates.queued_kind(inner), 0);
}

// Nothing of a document is measured before its first layout: the parser's additions queue no
// update, and that layout shows them all. Once a layout is built, additions (the parser's too)
// queue as before, and the flush gives what a fresh layout gives.
TEST(UpdateQueue, ParsingQueuesNothingBeforeTheFirstLayout) {
  layout_test::laid_out r = layout_test::load(update_page, 800, 600);
  html::view* v = r.view.ptr();
  EXPECT_FALSE(v->updates.has_pending());
  r.doc->layout_as_root(v, {800, 600});
  EXPECT_EQ(box_tree::dump(v, r.doc.ptr()), lay_out(update_page, 800, 600).dump);
  const std::string added = "<div style='height:7px'></div><span>x</span>";
  r.by_id(u"sib")->set_html(v, tool::bytes(reinterpret_cast<const uint8_t*>(added.data()), added.size()));
  EXPECT_TRUE(v->updates.has_pending());
  v->on_idle();
  std::string changed = update_page;
  const std::string sib = "<div id=sib style='height:5px'>";
  changed.insert(changed.find(sib) + sib.size(), added);
  EXPECT_EQ(box_tree::dump(v, r.doc.ptr()), lay_out(changed, 800, 600).dump);
  EXPECT_FALSE(v->updates.has_pending());
}

TEST(UpdateQueue, RelayoutPassesStopAtTen) {
  tool::handle<update_counting_view> v(new update_counting_view());
  layout_test::laid_out r = settled(update_page, v.ptr());
  v->looping = true;
  v->request_update(r.by_id(u"inner"), 4);
  int before = v->wakes;
  v->update(false);
  EXPECT_EQ(v->updates.passes, 10);
  // The root the tenth pass added stays queued and wakes the view for a later flush.
  EXPECT_TRUE(v->updates.has_pending());
  EXPECT_EQ(v->wakes, before + 1);
  v->looping = false;
  v->update(false);
  EXPECT_FALSE(v->updates.has_pending());
}

TEST(UpdateQueue, MutationScopesNestAndReportOnceAtTheEnd) {
  layout_test::laid_out r = settled(update_page);
  html::view* v = r.view.ptr();
  html::element* box = r.by_id(u"box");
  html::element* after = r.by_id(u"after");
  v->update(false);
  {
    html::mutation_scope outer(v, box);
    {
      html::mutation_scope inner(v, box);
      EXPECT_EQ(v->mutation_stack.length(), 1u);
      html::element_handle p(new html::element(html::tag::id_div));
      p->set_attribute(html::attribute::id_style, u"height:7px", nullptr);
      box->append_child(html::node_handle(p.ptr()), v);
      EXPECT_EQ(v->top_mutation_scope().flags, 1);
      // An element outside the scope's element reports at once.
      EXPECT_TRUE(v->defer_to_mutation_scope(after, 1));
    }
    EXPECT_EQ(v->mutation_stack.length(), 1u);
    EXPECT_EQ(v->updates.queued_kind(box), 0);
  }
  EXPECT_TRUE(v->mutation_stack.is_empty());
  EXPECT_EQ(v->updates.queued_kind(box), 5);
  v->update(false);
  std::string changed = update_page;
  const std::string last = "<div id=sib style='height:5px'></div>";
  changed.insert(changed.find(last) + last.size(), "<div style='height:7px'></div>");
  EXPECT_EQ(box_tree::dump(v, r.doc.ptr()), lay_out(changed, 800, 600).dump);
  // No open scope: the caller reports itself.
  EXPECT_TRUE(v->defer_to_mutation_scope(box, 1));
}

TEST(UpdateQueue, ScrollPositionWaitsForTheRelayout) {
  layout_test::laid_out r = settled("<div id=pane style='width:100px;height:100px;overflow:auto'><div id=tall style='height:50px'></div></div>");
  html::element* pane = r.by_id(u"pane");
  html::element* tall = r.by_id(u"tall");
  tall->set_attribute(html::attribute::id_style, u"height:500px", r.view.ptr());
  r.view->updates.defer_scroll_to(pane, {0, 120}, html::view::scroll_instant, false);
  r.view->on_idle();
  EXPECT_EQ(pane->get_scroll_position(r.view.ptr()).y, 120);
  EXPECT_TRUE(r.view->updates.scroll_requests.is_empty());
}

// Each edit sits inside a box of its own: the flush walks one step per edit and lays out one
// small root per edit, so doubling the edits about doubles the time. One document serves every
// measurement.
class edit_flushes {
public:
  explicit edit_flushes(int boxes) {
    std::string markup;
    markup.reserve(size_t(boxes) * 80);
    for (int i = 0; i < boxes; ++i) markup += "<div style='width:50px;height:10px;overflow:hidden'><p style='height:4px'></p></div>";
    r = layout_test::load(markup, 800, 600);
    r.doc->layout_as_root(r.view.ptr(), {800, 600});
    // What loading queued is laid out already.
    r.view->updates.clear();
    for (size_t i = 0; i < r.doc->children.length(); ++i) {
      html::node* n = r.doc->children[i].ptr();
      if (n->is_element()) ps.push(html::element_handle(static_cast<html::element*>(n)->get_first_element_child()));
    }
  }

  // The CPU time of a flush of the first `edits` paragraphs' updates.
  double flush_seconds(size_t edits) {
    double start = test_support::thread_cpu_seconds();
    for (size_t i = 0; i < edits; ++i) r.view->request_update(ps[i].ptr(), 4);
    r.view->update(false);
    double seconds = test_support::thread_cpu_seconds() - start;
    EXPECT_EQ(r.view->updates.laid_out.length(), edits);
    return seconds;
  }

  layout_test::laid_out r;
  html::element_list ps;
};

TEST(UpdateQueue, ThousandsOfEditsFlushInNearLinearTime) {
  edit_flushes f(2000);
  ASSERT_EQ(f.ps.length(), 2000u);
  auto linear = [](double small, double large) { return large < small * 3.2 + 0.05; };
  test_support::run_times t = test_support::least_until_held([&] { return f.flush_seconds(1000); },
                                                             [&] { return f.flush_seconds(2000); }, linear);
  EXPECT_TRUE(linear(t.small, t.large)) << t.small << " s for 1,000, " << t.large << " s for 2,000";
}

// Every element of a nested chain changed, as parsing queues them: each walk stops where the
// one before went past, so the flush grows with the depth, not its square.
struct deep_chain {
  explicit deep_chain(int depth) {
    std::string markup = "<style>div { display: block; min-height: 2px }</style>";
    for (int i = 0; i < depth; ++i) markup += "<div>";
    for (int i = 0; i < depth; ++i) markup += "</div>";
    r = layout_test::load(markup, 800, 600);
    r.doc->layout_as_root(r.view.ptr(), {800, 600});
    r.view->updates.clear();
    for (html::element* e = r.doc->find_by_tag(html::tag::id_div, false, true); e; e = e->get_first_element_child())
      chain.push(html::element_handle(e));
    EXPECT_EQ(chain.length(), size_t(depth));
  }
  // The CPU time of a flush of a change of every element of the chain.
  double flush_seconds() {
    double start = test_support::thread_cpu_seconds();
    for (const html::element_handle& e : chain) r.view->request_update(e.ptr(), 5);
    r.view->update(false);
    double seconds = test_support::thread_cpu_seconds() - start;
    EXPECT_EQ(update_root_label(r), "document");
    return seconds;
  }
  layout_test::laid_out r;
  html::element_list chain;
};

TEST(UpdateQueue, DeepChainOfChangesFlushesInNearLinearTime) {
  deep_chain shallow(500), deep(2000);
  // Four times the depth: about 3.5 times the time here, over 7 when each change climbs to the top.
  auto linear = [](double shallow, double deep) { return deep < shallow * 5.5 + 0.05; };
  test_support::run_times t = test_support::least_until_held([&] { return shallow.flush_seconds(); },
                                                             [&] { return deep.flush_seconds(); }, linear);
  EXPECT_TRUE(linear(t.small, t.large)) << t.small << " s for 500 deep, " << t.large << " s for 2,000";
}

// Markup parsed into a shown paragraph queues a content update for every element given a
// child: ten thousand spans queue ten thousand updates of the same container. The CPU time of
// the first flush (with the layout after it).
double first_flush_seconds(std::string (*item)(int), int count) {
  std::string markup;
  for (int i = 0; i < count; ++i) markup += item(i);
  layout_test::laid_out r = layout_test::lay_out("<p id=p></p>", 800, 600);
  r.by_id(u"p")->set_html(r.view.ptr(), tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()));
  EXPECT_GE(r.view->updates.items.length(), size_t(count));
  double start = test_support::thread_cpu_seconds();
  r.view->update(false);
  double seconds = test_support::thread_cpu_seconds() - start;
  EXPECT_FALSE(r.view->updates.has_pending());
  return seconds;
}

TEST(UpdateQueue, InlineSiblingsLoadInNearLinearTime) {
  struct {
    const char* name;
    std::string (*item)(int);
  } shapes[] = {
      {"spans", [](int) { return std::string("<span>x</span>"); }},
      {"distinct unknown tags", [](int i) {
         std::string tag = "q-" + std::to_string(i);
         return "<" + tag + ">x</" + tag + "> ";
       }},
  };
  // Four times the siblings: about four times the time, sixteen when each update walks them all.
  auto linear = [](double small, double large) { return large < small * 9 + 0.05; };
  for (const auto& shape : shapes) {
    test_support::run_times t = test_support::least_until_held([&] { return first_flush_seconds(shape.item, 1000); },
                                                               [&] { return first_flush_seconds(shape.item, 4000); },
                                                               linear);
    EXPECT_TRUE(linear(t.small, t.large)) << shape.name << ": " << t.small << " s for 1,000, " << t.large
                                          << " s for 4,000";
  }
}

// The window's show state written to the root and the focus given to the root restyle the
// document only where a selector reads them; elsewhere every style stays as it was computed.
TEST(UpdateQueue, RootStatesRestyleOnlyWhereSelectorsReadThem) {
  const std::string body = "<body><p id=p>one</p><p>two</p></body>";
  struct root_case {
    const char* name;
    const char* sheet;
    bool by_focus;   // the root gains the focus, else the show state is written
    bool restyles;
  } cases[] = {
      {"show state, no selector reads it", "p { color: blue }", false, false},
      {"show state read by a selector", "[window-state=hidden] p { color: red }", false, true},
      {"focus, no selector reads it", "p { color: blue }", true, false},
      {"focus read by a selector", ":focus p { color: red }", true, true},
  };
  for (const root_case& c : cases) {
    layout_test::laid_out r = settled(std::string("<style>") + c.sheet + "</style>" + body);
    r.view->current_document = r.doc;
    html::element* p = r.by_id(u"p");
    tool::handle<html::style> was(p->used_style);
    uint64_t before = html::style_computation_count();
    if (c.by_focus) r.doc->gain_focus_states(r.view.ptr(), false);
    else r.view->on_state_change();
    r.view->on_idle();
    EXPECT_EQ(html::style_computation_count() > before, c.restyles) << c.name;
    EXPECT_EQ(html::style::differs(*was, *p->get_style(r.view.ptr())), c.restyles) << c.name;
  }
}

// A class change on the body restyles through the view's queue: the styles come out as styling
// the document afresh gives them, and no element is styled twice on the way (the flush used to
// drop the styles the restyle pass had just computed and compute them again).
TEST(UpdateQueue, AClassChangeOnTheBodyStylesEachElementOnce) {
  std::string markup =
      "<style>.warm { color: red; font-size: 20px } body.warm p { margin: 3px } .warm .k { padding: 2px }"
      "div.x { padding: 1px } p:first-child { color: blue }</style><body>";
  for (int i = 0; i < 20; ++i) markup += "<div class=x><p>one <span class=k>two</span></p><p>three <b>four</b></p></div>";
  layout_test::laid_out r = settled(markup);
  html::element* body = r.doc->get_body();
  size_t elements = 1;
  html::descendant_walker all(r.doc.ptr());
  for (html::element* e = nullptr; all.next(e);) ++elements;
  struct change {
    const char16_t* name;
    const char* label;
  } changes[] = {{u"warm", "warm"}, {u"cool", "cool"}};
  for (const change& c : changes) {
    uint64_t before = html::style_computation_count();
    body->set_attribute(html::attribute::id_class, c.name, r.view.ptr());
    r.view->on_idle();
    uint64_t restyled = html::style_computation_count() - before;
    EXPECT_GT(restyled, 0u) << "class " << c.label;
    EXPECT_LE(restyled, elements) << "class " << c.label;
    std::vector<std::pair<html::element*, tool::handle<html::style>>> kept;
    html::descendant_walker w(r.doc.ptr());
    for (html::element* e = nullptr; w.next(e);) kept.emplace_back(e, e->used_style);
    r.doc->invalidate_style(r.view.ptr(), true);
    r.doc->update_state_styles(r.view.ptr());
    for (const auto& [e, s] : kept)
      EXPECT_FALSE(html::style::differs(*s, *e->used_style)) << "class " << c.label << ", tag " << e->tag_id();
  }
}

// Class changes down one branch before the restyle: each change's repaint request climbs
// through the ancestors changed before it, whose styles wait for the restyle, and must not
// compute them there.
TEST(UpdateQueue, ClassChangesDownABranchStyleNothingBeforeTheRestyle) {
  std::string markup = "<style>.on { color: red } .on b { padding: 1px }</style><body>";
  constexpr int depth = 60;
  for (int i = 0; i < depth; ++i) markup += "<div><b>x</b>";
  for (int i = 0; i < depth; ++i) markup += "</div>";
  layout_test::laid_out r = settled(markup);
  std::vector<html::element*> branch;
  for (html::element* e = r.doc->get_body()->get_first_element_child(); e; e = e->get_last_element_child())
    if (e->tag_id() == html::tag::id_div) branch.push_back(e);
  ASSERT_EQ(branch.size(), size_t(depth));
  uint64_t before = html::style_computation_count();
  for (html::element* e : branch) e->set_attribute(html::attribute::id_class, u"on", r.view.ptr());
  EXPECT_EQ(html::style_computation_count(), before) << "styled before the restyle";
  r.view->on_idle();
  for (html::element* e : branch) EXPECT_FALSE(e->current_style()->is_placeholder());
}

}  // namespace
