// The history over pages of two frames: steps back and forward give the kept documents back
// without asking the server again, "go" takes single steps and announces once, and Alt with
// the arrows drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_page.h"
#include "html/behaviors/history_ctl.h"
#include "html/view/event_behavior.h"
#include "html/view/event_key.h"

namespace {

using frame_test::frame_page;
using frame_test::page_host;

// Puts a history element around two frames and checks that stepping through it swaps kept
// documents without new requests. history_page builds the page and finds the control, load()
// navigates one frame by setting its value, and state() joins the marks of both frames, so "ac"
// means a.htm on the left and c.htm on the right. A counter attached to the history element tracks
// its announcements. The steps in each table run on one page and build on each other, so their
// order matters.
const std::string history_base = "file:///app/";

// Counts the "history-state-change" records the history element hears.
class state_counter : public html::ctl {
public:
  explicit state_counter(int& count) : count_(count) {}
  bool on_event(html::view*, html::element* e, html::event& ev) override {
    // An event can pass an element both on its way down and on its way up; leaving out the sinking
    // pass counts it once. Returning false leaves the event to others.
    if (!ev.is_sinking() && ev.target.ptr() == e && ev.get_type() == html::behavior::history_ctl::state_change_event) ++count_;
    return false;
  }

private:
  int& count_;
};

struct history_page {
  explicit history_page(const char* markup = "<div id=h style='behavior:history'><frame id=f src=a.htm></frame><frame id=g src=c.htm></frame></div>")
      : held_host(new page_host()), host(*held_host) {
    for (const char* id : {"a", "b", "c"}) host.pages[history_base + id + ".htm"] = std::string("<p id=") + id + ">" + id + "</p>";
    p.reset(new frame_page(host, history_base + "main.htm", markup));
    history = dynamic_cast<html::behavior::history_ctl*>(p->at(u"h")->find_behavior(tool::chars("history")));
    p->at(u"h")->attach_behavior(p->view.ptr(), new state_counter(changes));
  }
  void load(const char16_t* frame, const char* id) {
    p->view->set_element_value(p->at(frame), tool::value::make_string(tool::ustring::construct_utf8(request_test::bytes_of(std::string(id) + ".htm")).to_slice()));
    p->settle();
  }
  std::string state() const { return p->shown(u"f") + p->shown(u"g"); }
  int asked() const { return int(host.asked.size()); }

  tool::handle<page_host> held_host;
  page_host& host;
  std::unique_ptr<frame_page> p;
  html::behavior::history_ctl* history = nullptr;
  // The counter holds a reference to this field and adds to it while events are delivered.
  int changes = 0;
};

TEST(NavigationHistory, StepsOverPagesOfTwoFrames) {
  history_page h;
  ASSERT_TRUE(h.history);
  h.load(u"f", "b");
  h.load(u"g", "a");
  h.load(u"f", "c");
  EXPECT_EQ(h.state(), "ca");
  // The states so far were "ac", "bc", "ba" and "ca". The three loads made one entry each, and the
  // frames' first loads made none.
  EXPECT_EQ(h.history->length(), 3);
  int asked = h.asked();
  struct step {
    const char* name;
    int go;  // 0 back, 99 forward, else go(n)
    bool moved;
    std::string state;
    int length, forward_length;
  } steps[] = {
      {"back", 0, true, "ba", 2, 1},
      {"go(-2)", -2, true, "ac", 0, 3},
      {"back at the start", 0, false, "ac", 0, 3},
      {"forward", 99, true, "bc", 1, 2},
      {"go(2)", 2, true, "ca", 3, 0},
      {"forward at the end", 99, false, "ca", 3, 0},
      {"go(-1)", -1, true, "ba", 2, 1},
  };
  for (const step& s : steps) {
    h.p->settle();
    // Reset after settling, so what is counted belongs to this step alone. That is how go(-2),
    // which passes two entries, is seen to announce itself once.
    h.changes = 0;
    html::view* v = h.p->view.ptr();
    bool moved = s.go == 0 ? h.history->back(v) : s.go == 99 ? h.history->forward(v) : h.history->go(v, s.go);
    h.p->settle();
    EXPECT_EQ(moved, s.moved) << s.name;
    EXPECT_EQ(h.state(), s.state) << s.name;
    EXPECT_EQ(h.history->length(), s.length) << s.name;
    EXPECT_EQ(h.history->forward_length(), s.forward_length) << s.name;
    EXPECT_EQ(h.changes, s.moved ? 1 : 0) << s.name;
  }
  EXPECT_EQ(h.asked(), asked) << "no page was asked for again";
  // A new load drops the forward entry.
  h.load(u"g", "b");
  // The table ended at "ba" with two entries behind and one ahead. The load adds a third behind
  // and leaves none ahead.
  EXPECT_EQ(h.history->length(), 3);
  EXPECT_EQ(h.history->forward_length(), 0);
}

// A history placed out of the flow by its page's own sheet: the frame's document exchange
// restyles the frame's ancestors, which must take their rules from the page, not from the
// frame's document (which left the history without its behavior halfway through a step back).
TEST(NavigationHistory, AHistoryOutOfTheFlowKeepsItsBehaviorThroughAStep) {
  history_page h("<style>#h { behavior: history; position: absolute; left: 10px; top: 10px }</style>"
                 "<div id=h><frame id=f src=a.htm></frame><frame id=g src=c.htm></frame></div>");
  ASSERT_TRUE(h.history);
  h.load(u"f", "b");
  html::view* v = h.p->view.ptr();
  for (bool back : {true, false, true}) {
    EXPECT_TRUE(back ? h.history->back(v) : h.history->forward(v));
    h.p->settle();
    EXPECT_EQ(h.state(), back ? "ac" : "bc");
    EXPECT_EQ(h.p->at(u"h")->find_behavior(tool::chars("history")), h.history);
    EXPECT_EQ(h.history->length() + h.history->forward_length(), 1);
  }
}

TEST(NavigationHistory, AltWithTheArrowsStepsAndOtherModifiersDoNot) {
  history_page h;
  h.load(u"f", "b");
  // The expected state carries over from row to row. Code 263 steps back with flag 4 alone and
  // does nothing without it or with 1 or 2 added; code 262 then steps forward again, and the extra
  // 0x20 does not stop it.
  struct key_case {
    int key;
    uint32_t modifiers;
    std::string state;
  } keys[] = {
      {263, 4 | 2, "bc"}, {263, 4 | 1, "bc"}, {263, 0, "bc"}, {263, 4, "ac"}, {262, 4 | 0x20, "bc"},
  };
  int asked = h.asked();
  for (const key_case& k : keys) {
    h.p->view->set_focus_guarded(h.p->at(u"h"), 0, false);
    html::event_key down(h.p->at(u"h"), 0);
    down.key_code = k.key;
    down.flags = int(k.modifiers);
    h.history->on_key(h.p->view.ptr(), h.p->at(u"h"), down);
    h.p->settle();
    EXPECT_EQ(h.state(), k.state) << k.key << " with " << k.modifiers;
  }
  EXPECT_EQ(h.asked(), asked);
}

}  // namespace
