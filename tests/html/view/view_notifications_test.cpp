// Element notifications: the behaviors' view hook in chain order, and "current" kept exclusive
// among siblings with the change announced by a posted event.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "request_fixture.h"

namespace {

using request_test::test_view;

// Appends to a string owned by the test, held by reference, so the order of the entries is the
// order of the calls across both behaviors.
class notified_behavior : public html::ctl {
public:
  notified_behavior(std::string& log, const char* name) : log_(log), name_(name) {}
  // A call with a null element would add "?;" after the name, so a call with the wrong argument
  // shows in the log as clearly as a missing one.
  void on_behavior_list_changed(html::view*, html::element* e) override { log_ += name_ + (e ? ";" : "?;"); }

private:
  std::string& log_;
  std::string name_;
};

TEST(ViewNotifications, EveryBehaviorOfTheElementHearsInChainOrder) {
  tool::handle<test_view> v(new test_view("file:///n.htm"));
  html::element_handle e(new html::element(html::tag::id_p));
  v->doc->append_child(e, v.ptr());
  std::string log;
  e->attach_behavior(v.ptr(), new notified_behavior(log, "first"));
  e->attach_behavior(v.ptr(), new notified_behavior(log, "second"));
  v->notify_element_ctls(e.ptr(), 0);
  EXPECT_EQ(log, "first;second;");
  // A null element is accepted and reaches no behavior: the log still holds just the two entries
  // of the first call.
  v->notify_element_ctls(nullptr, 0);
  EXPECT_EQ(log, "first;second;");
}

TEST(ViewNotifications, CurrentIsExclusiveAmongSiblings) {
  tool::handle<test_view> v(new test_view("file:///c.htm"));
  html::element_handle list(new html::element(html::tag::id_div));
  // No layout pass runs here, so the list gets its block class and its layout data by hand, and
  // each item is entered twice: in the tree and among the layout children.
  list->reclass(html::block_vertical::instance());
  tool::handle<html::block_layout_data> laid_out(new html::block_layout_data());
  list->layout = laid_out;
  v->doc->append_child(list, v.ptr());
  html::element_handle items[3];
  for (auto& item : items) {
    item = new html::element(html::tag::id_p);
    list->append_child(item, v.ptr());
    laid_out->append_layout_child(v.ptr(), list.ptr(), item.ptr());
  }
  // Another list's current item is not its concern.
  html::element_handle other(new html::element(html::tag::id_p));
  v->doc->append_child(other, v.ptr());
  EXPECT_TRUE(other->set_state(v.ptr(), html::state::current));
  // Drops what the set-up posted, so that the later count of 2 covers just the changes to items[0]
  // and items[2].
  v->posted_events.clear();

  EXPECT_TRUE(items[0]->set_state(v.ptr(), html::state::current));
  EXPECT_TRUE(items[2]->set_state(v.ptr(), html::state::current));
  EXPECT_FALSE(items[0]->has_state(html::state::current));
  EXPECT_TRUE(items[2]->has_state(html::state::current));
  EXPECT_TRUE(other->has_state(html::state::current));
  // One "currentstatechange" per change, aimed at the element that became current.
  ASSERT_EQ(v->posted_events.length(), 2u);
  // Only the low byte of the code names the event; the higher bits are masked off before the
  // comparison. Index 1 is the second change, the one that moved the state from items[0] to
  // items[2].
  EXPECT_EQ(v->posted_events[1]->get_code() & 0xFF, html::event_behavior::type_current_state_change);
  EXPECT_EQ(v->posted_events[1]->target.ptr(), items[2].ptr());
  // Setting it again changes nothing and posts nothing.
  EXPECT_TRUE(items[2]->set_state(v.ptr(), html::state::current));
  EXPECT_EQ(v->posted_events.length(), 2u);
  EXPECT_TRUE(v->clear_current_children(list.ptr()));
  EXPECT_FALSE(items[2]->has_state(html::state::current));
}

}  // namespace
