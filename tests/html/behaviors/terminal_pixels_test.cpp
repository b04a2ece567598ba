// The terminal in pixels, as the master sheet styles it: its dark ground, a red run's letters
// red and nowhere else, a blue background behind its run alone, inverse text on the light
// ground, and the caret block in its two blink phases.
#include <string>

#include "controls_page.h"
#include "html/behaviors/terminal_ctl.h"
#include "html/paint/text_paint_fixture.h"

namespace mswin::testing {
namespace {

using TerminalPixels = TextPaint;

TEST_F(TerminalPixels, MarksColourTheirRunsAndTheCaretBlinksInBlackAndWhite) {
  auto dark_ground = [](gool::argb c) { return near(c, 0xFF1E1E1E, 12); };
  html::register_builtin_behaviors();
  winapi_testing::use_manual_clock(true);
  winapi_testing::advance_clock(10000);
  page("<terminal id=t rows=3 columns=24 style='font: 16px DejaVu Sans Mono'></terminal>", 400, 100);
  // The view's timers reach only the document it shows.
  doc_.view->current_document = doc_.doc;
  html::element* e = doc_.by_id(u"t");
  auto* t = controls_test::control_of<html::behavior::terminal_ctl>(e);
  ASSERT_NE(t, nullptr);
  std::string bytes = "\033[31mRRRR\033[0m....\033[44m    \033[0m\033[7mINV\033[0m";
  t->write(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  auto settle = [&] {
    for (int i = 0; i < 8 && (!doc_.view->posted_events.is_empty() || doc_.view->count_pending()); ++i) {
      doc_.view->drain_posted(false);
      doc_.view->update(false);
    }
  };
  settle();
  auto shot = repaint(400, 100);
  html::node* row = e->children[0]->get_first_child();
  auto columns = [&](int from, int to) {
    return html::text_range_rect(doc_.view.ptr(), layout_test::caret_place(row, from, false), layout_test::caret_place(row, to, false));
  };
  gool::rect red = columns(0, 4), plain = columns(4, 8), blue = columns(8, 12), inverse = columns(12, 15);
  // Neighbouring runs share their edge pixel.
  plain.right -= 2;
  EXPECT_TRUE(dark_ground(at(shot.ptr(), red.right + 40, red.bottom + 20))) << "the ground below the rows";
  EXPECT_GT(ink(shot.ptr(), reddish, red).count, 10) << "red letters";
  EXPECT_EQ(ink(shot.ptr(), reddish, plain).count + ink(shot.ptr(), reddish, blue).count, 0) << "red nowhere else";
  ink_box behind = ink(shot.ptr(), bluish, blue);
  EXPECT_GE(behind.count, (blue.width() - 2) * (blue.height() - 2)) << "the blue background fills its run";
  EXPECT_EQ(ink(shot.ptr(), bluish, plain).count, 0);
  auto light = [](gool::argb c) { return near(c, 0xFFE6E6E6, 12); };
  EXPECT_GT(ink(shot.ptr(), light, inverse).count, inverse.width() * inverse.height() / 2) << "inverse: the light ground";

  doc_.view->set_focus(e, 0, false);
  settle();
  gool::rect caret = t->caret_rect();
  gool::rect box = e->border_box(doc_.view.ptr(), 4);
  caret.offset(box.left, box.top);
  ASSERT_FALSE(caret.is_empty());
  gool::point inside{(caret.left + caret.right) / 2, (caret.top + caret.bottom) / 2};
  EXPECT_EQ(at(repaint(400, 100).ptr(), inside.x, inside.y), 0xFFFFFFFFu) << "first phase white";
  winapi_testing::advance_clock(500);
  doc_.view->fire_due_timers();
  settle();
  EXPECT_EQ(at(repaint(400, 100).ptr(), inside.x, inside.y), 0xFF000000u) << "then black";
  doc_.view->current_document.reset();
  winapi_testing::use_manual_clock(false);
}

}  // namespace
}  // namespace mswin::testing
