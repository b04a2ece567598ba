// Event names: the names records answer from the table, the lookup without letter case, the
// grammar of phase marks, namespaces and command prefixes, and behavior events made by name.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "html/dom/dom_fixture.h"
#include "html/view/event_behavior.h"
#include "html/view/event_command.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/event_names.h"

namespace {

using dom_test::utf16;
using dom_test::utf8;

TEST(EventNames, RecordsAnswerTheFirstRowOfTheirGroupAndCode) {
  struct {
    // The handle owns the record, so the table can mix kinds of events and ask them through the
    // base class.
    tool::handle<html::event> e;
    const char* name;
    const char* second;
  } cases[] = {
      {new html::event_mouse(nullptr, 5), "dblclick", "dbl-click"},
      {new html::event_mouse(nullptr, 6), "wheel", "wheel"},
      {new html::event_key(nullptr, 2), "keypress", "key-char"},
      {new html::event_behavior(nullptr, 0x1E), "load", "image-load"},
      {new html::event_behavior(nullptr, 0xC3), "ready", "document-ready"},
      {new html::event_behavior(nullptr, 0x77), "", ""},
  };
  for (auto& c : cases) {
    EXPECT_EQ(utf8(c.e->get_event_name()), c.name) << c.name;
    tool::ustring name, second;
    // The answer is true exactly when the table has a row for the event. Code 0x77 has none, so
    // its expected name is empty, the answer is false and the second name stays empty.
    EXPECT_EQ(c.e->get_event_names(name, second), *c.name != 0) << c.name;
    EXPECT_EQ(utf8(second), c.second) << c.name;
  }
}

TEST(EventNames, ReasonsChooseAmongRowsOfOneCode) {
  struct {
    // 64 bits wide so that 0xFFFFFFFE fits without a narrowing error in the braces. That reason
    // gets the same name as 0, whereas 7 matches no row and gives an empty name.
    int64_t reason;
    const char* name;
  } cases[] = {{0, "animationend"}, {1, "animationstart"}, {2, "animationloop"}, {0xFFFFFFFE, "animationend"}, {7, ""}};
  for (auto& c : cases) {
    html::event_behavior e(nullptr, 0xA0);
    e.set_reason(c.reason);
    EXPECT_EQ(utf8(e.get_event_name()), c.name) << c.reason;
  }
}

TEST(EventNames, FullNamesCarryPhaseAndNamespace) {
  html::event_behavior change(nullptr, 2);
  // The sinking mark becomes the "~" in front, and the namespace set on the next line becomes ".x"
  // after the name.
  change.code |= html::event::sinking;
  change.name = u"x";
  EXPECT_EQ(utf8(change.get_full_name(u"")), "~change.x");
  // A custom event takes its name from behavior_name. None is set, so the full name is empty too,
  // without a stray prefix or dot.
  html::event_behavior unnamed(nullptr, html::event_behavior::type_custom);
  EXPECT_EQ(utf8(unnamed.get_event_name()), "");
  EXPECT_EQ(utf8(unnamed.get_full_name(u"")), "");
}

TEST(EventNames, GrammarTable) {
  struct {
    const char* text;
    // Both are -1 when the text holds no event name, as in "~" or ".only". A name the table does
    // not know becomes the custom code 0xF0 in the behavior group 0x100.
    int group, code;
    bool sinking;
    const char* event_name;
    // Everything after the first dot, so "a.b.c" gives the event "a" in the namespace "b.c".
    const char* name_space;
    // Filled for the prefixes exec:, check: and query:, which match in lower case only.
    // "Exec:save" is therefore a custom event of that whole name, while "MouseDown" still finds
    // its row, because table names are looked up without regard to case.
    const char* command;
  } cases[] = {
      {"click.menu", 0x100, 0, false, "click", "menu", ""},
      {"a.b.c", 0x100, 0xF0, false, "a", "b.c", ""},
      {"~mousedown", 0x1, 4, true, "mousedown", "", ""},
      {"^keyup", 0x2, 1, true, "keyup", "", ""},
      {"~", -1, -1, true, "", "", ""},
      {".only", -1, -1, false, "", "only", ""},
      {"", -1, -1, false, "", "", ""},
      {"exec:save", 0x8000, 1, false, "", "", "save"},
      {"exec:", 0x8000, 1, false, "", "", ""},
      {"check:paste", 0x8000, 0, false, "", "", "paste"},
      {"query:paste", 0x8000, 0, false, "", "", "paste"},
      {"Exec:save", 0x100, 0xF0, false, "Exec:save", "", ""},
      {"image-load", 0x100, 0x1E, false, "image-load", "", ""},
      {"MouseDown", 0x1, 4, false, "MouseDown", "", ""},
      {"domcontentloaded", 0x100, 0xC3, false, "domcontentloaded", "", ""},
      {"\xF0\x9F\x98\x80.\xE2\x80\x8B", 0x100, 0xF0, false, "\xF0\x9F\x98\x80", "\xE2\x80\x8B", ""},
  };
  for (auto& c : cases) {
    html::parsed_event_name p = html::parse_event_name(utf16(c.text));
    EXPECT_EQ(p.group, c.group) << c.text;
    EXPECT_EQ(p.code, c.code) << c.text;
    EXPECT_EQ(p.sinking, c.sinking) << c.text;
    EXPECT_EQ(utf8(p.event_name), c.event_name) << c.text;
    EXPECT_EQ(utf8(p.name_space), c.name_space) << c.text;
    EXPECT_EQ(utf8(p.command), c.command) << c.text;
  }
}

TEST(EventNames, BehaviorEventsMadeByName) {
  tool::handle<html::event_behavior> down = html::make_behavior_event(nullptr, u"mousedown");
  // Type 4 belongs to mousedown in the mouse group, yet the record made here is a behavior event.
  EXPECT_EQ(down->get_type(), 4) << "the group is not checked";
  tool::handle<html::event_behavior> custom = html::make_behavior_event(nullptr, u"refreshed.panel");
  EXPECT_EQ(custom->get_type(), html::event_behavior::type_custom);
  EXPECT_EQ(utf8(custom->get_event_name()), "refreshed");
  EXPECT_EQ(utf8(custom->get_full_name(u"")), "refreshed.panel");
  tool::handle<html::event_behavior> load = html::make_behavior_event(nullptr, u"image-load");
  // The event was made from the second name of its row, but it answers with the first: just the
  // code is kept for names the table knows.
  EXPECT_EQ(utf8(load->get_event_name()), "load");
  EXPECT_FALSE(load->does_bubble());
}

TEST(EventNames, TheIndexIsBuiltOnceForManyThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> found{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      // The threads look the name up at the same time, so whichever comes first builds the index
      // while others may be waiting for it. The counter is atomic because all eight may add to it
      // at once.
      if (html::find_event_def(u"DOMContentLoaded")) ++found;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(found.load(), 8);
}

TEST(EventNames, NewRecordsTakeTheRecordedKeyState) {
  html::record_key_state(0x2 | 0x4);
  // Made between the two calls, so it picks up 0x2 | 0x4 when it is constructed and keeps 6 after
  // the recorded state goes back to 0. That reset also keeps the state from leaking into other
  // tests.
  html::event_key k(nullptr, 0);
  html::record_key_state(0);
  EXPECT_EQ(k.get_flags(), 0x6);
  EXPECT_EQ(html::event_key(nullptr, 0).get_flags(), 0);
}

}  // namespace
