// A chain of elements thousands deep on the default stack: laid out, hit-tested, and
// walked end to end in both directions, each step costing the same however deep it is (a chain
// twice as deep takes about twice the time, where steps that climb the chain would take four).
#include <gtest/gtest.h>

#include <algorithm>

#include "html/dom/caret_walker.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "layout_fixture.h"
#include "support/thread_cpu_time.h"

namespace {

// A chain `depth` deep, laid out and hit-tested.
struct caret_chain {
  explicit caret_chain(int depth)
      : depth(depth),
        r(layout_test::load("<body style='margin:0;font:16px DejaVu Sans'><div id=top></div></body>", 400, 300)) {
    html::view* v = r.view.ptr();
    top = r.by_id(u"top");
    html::element* at = top;
    for (int i = 0; i < depth; ++i) {
      html::element_handle d(new html::element(html::tag::id_div));
      at->append_child(html::node_handle(d.ptr()), nullptr);
      at = d.ptr();
    }
    at->append_child(html::node_handle(new html::text(tool::wchars(u"deep"))), nullptr);
    r.doc->update_state_styles(v);
    r.doc->layout_as_root(v, {400, 300});
    gool::point probe{1, 1};
    EXPECT_NE(r.doc->find_element_at(v, probe, 0, true), nullptr);
    EXPECT_TRUE(top->find_position_at(v, {1, 1}, 0).is_valid());
  }
  // The thread's CPU seconds of walking it both ways.
  double walk_seconds() {
    html::view* v = r.view.ptr();
    // Every element offers the places before and after its one child; the text four characters,
    // each before and after.
    const int positions = 2 * (depth + 1) + 2 * 4;
    double start = test_support::thread_cpu_seconds();
    for (bool forward : {true, false}) {
      html::caret_walker walk(top->make_start_position(), top->make_end_position(), forward);
      int count = 0;
      for (html::bookmark b; walk.next(b);) ++count;
      EXPECT_EQ(count, positions) << forward << " at depth " << depth;
    }
    EXPECT_TRUE(top->first_caret_stop(v).is_valid());
    EXPECT_TRUE(top->last_caret_stop(v).is_valid());
    return test_support::thread_cpu_seconds() - start;
  }
  int depth;
  layout_test::laid_out r;
  html::element* top = nullptr;
};

TEST(DeepCaretWalk, AChainTwiceAsDeepIsWalkedInTwiceTheTime) {
  caret_chain shallow(5000), deep(10000);
  auto linear = [](double shallow, double deep) { return deep < 3 * shallow + 0.05; };
  // Up to five rounds: what other work on the machine adds to one is left out.
  test_support::run_times t = test_support::least_until_held([&] { return shallow.walk_seconds(); },
                                                             [&] { return deep.walk_seconds(); }, linear, 5);
  EXPECT_TRUE(linear(t.small, t.large)) << "a walk step climbs the chain: " << t.small << " s, then " << t.large << " s";
}

}  // namespace
