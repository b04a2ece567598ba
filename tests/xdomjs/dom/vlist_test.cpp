// The virtual list on a log of a million lines whose script supplies a window of them at a
// time: the fill, the loads at both ends with their trims, the scroll range in virtual pixels,
// the commands by keys and by script, the "vlist" members, resizes, and answers that bring
// nothing, stray text, broken counts or a navigation of their own.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/vlist_ctl.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/scrollbar.h"
#include "html/view/event_gesture.h"
#include "html/view/event_scroll.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// 20-pixel lines in a 200-pixel box. "requests" logs each request as where:start:length; the
// handler answers with the lines asked for and the counts around them, or as "answer" says.
const char* const log_page =
    "<html><head><style>"
    "#log { behavior: virtual-list; height: 200px; width: 300px; overflow-y: scroll; padding: 0; margin: 0 }"
    "#log > div { height: 20px; margin: 0; padding: 0 }"
    "#log.flat > div { height: 0 }"
    "</style></head><body style='margin:0'><section id=log></section>"
    "<script>"
    "const TOTAL = 1000000, log = document.getElementById('log');"
    "let requests = [], answer = 'lines', reply = null;"
    "function line(i) { const d = document.createElement('div'); d.textContent = 'line ' + i; return d }"
    "function put(i, before) {"
    "  if (answer == 'spaced') before ? log.prepend(document.createTextNode('~')) : log.append(document.createTextNode('~'));"
    "  before ? log.prepend(line(i)) : log.append(line(i));"
    "}"
    "function supply(e) {"
    "  const q = e.data; requests.push(q.where + ':' + q.start + ':' + q.length);"
    "  if (answer == 'none') return false;"
    "  if (answer == 'text') { log.append('stray text'); return true }"
    "  if (answer == 'navigate') { requests.push(log.vlist.navigate('end')); return true }"
    "  if (answer == 'remove') { log.remove(); return true }"
    "  let counts;"
    "  if (q.where > 0) {"
    "    const from = q.start === undefined ? 0 : q.start, to = Math.min(TOTAL, from + q.length);"
    "    for (let i = from; i < to; ++i) put(i, false);"
    "    counts = {moreafter: TOTAL - to};"
    "  } else if (q.where < 0) {"
    "    const to = q.start === undefined ? TOTAL - 1 : q.start, from = Math.max(0, to - q.length + 1);"
    "    for (let i = to; i >= from; --i) put(i, true);"
    "    counts = {morebefore: from};"
    "  } else {"
    "    log.innerHTML = '';"
    "    const to = Math.min(TOTAL, q.start + q.length);"
    "    for (let i = q.start; i < to; ++i) put(i, false);"
    "    counts = {morebefore: q.start, moreafter: TOTAL - to};"
    "  }"
    "  e.data = answer == 'reply' ? reply : counts; return true"
    "}"
    "log.on('contentrequired', supply);"
    "function state() { const v = log.vlist; return [v.itemsBefore, log.children.length, v.itemsAfter,"
    "  v.firstVisibleItemIndex, v.lastVisibleItemIndex].join() }"
    "</script></body></html>";

class VirtualList : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page(log_page, 400, 300);
    list = w->get_document()->find_by_id(u"log");
  }
  std::string requests() {
    std::string text = eval("String(requests)");
    eval("requests = []");
    return text;
  }
  // The vertical bar as min..max/page@position.
  std::string bar() {
    html::scrollbar* b = list->layout->scroll.vertical.ptr();
    if (!b) return "none";
    return std::to_string(b->minimum) + ".." + std::to_string(b->maximum) + "/" + std::to_string(b->page) + "@" +
           std::to_string(b->get_position());
  }
  html::behavior::vlist_ctl* control() {
    for (html::ctl* b = list->behaviors.ptr(); b; b = b->next.ptr())
      if (auto* c = dynamic_cast<html::behavior::vlist_ctl*>(b)) return c;
    return nullptr;
  }
  // A scroll command as the element's scroll bar gives it.
  bool command(int code, int position = 0) {
    html::event_scroll record(list, code);
    record.scroll_command = code;
    record.scroll_flag = 1;
    record.position = position;
    record.source = html::event_scroll::from_view;
    return control()->on_scroll(w.ptr(), list, record);
  }
  struct step {
    const char* action;  // a script, or a key named "key:..."
    const char* state;   // before, buffered, after, first and last visible
    const char* requests;
    const char* bar;     // "" when not checked
  };
  void run(std::initializer_list<step> steps) {
    for (const step& s : steps) {
      std::string a = s.action;
      if (a.rfind("key:", 0) == 0) {
        winapi_testing::press_key(UINT(std::stoul(a.substr(4), nullptr, 16)));
        settle();
      } else {
        eval(s.action);
      }
      EXPECT_EQ(eval("state()"), s.state) << s.action;
      EXPECT_EQ(requests(), s.requests) << s.action;
      if (*s.bar) EXPECT_EQ(bar(), s.bar) << s.action;
    }
  }

  html::element* list = nullptr;
};

TEST_F(VirtualList, InitialFillAsksForTheFirstWindow) {
  EXPECT_EQ(requests(), "1:undefined:160");
  EXPECT_EQ(eval("state()"), "0,160,999840,0,9");
  // The bar spans the million lines at 20 pixels each.
  EXPECT_EQ(bar(), "0..20000000/200@0");
  expect_cases({
      {"[log.vlist.itemsTotal, log.vlist.firstBufferIndex, log.vlist.lastBufferIndex].join()", "1000000,0,159"},
      {"[log.vlist.firstVisibleItem.textContent, log.vlist.lastVisibleItem.textContent].join()", "line 0,line 9"},
      {"[log.vlist.slidingWindowSize, Asset.typeOf(log.vlist)].join()", "160,vlist"},
  });
}

// A list anchored at the bottom fills from the end and shows its last lines.
TEST_F(VirtualList, BottomAnchoredFillsFromTheEnd) {
  std::string page = log_page;
  page.replace(page.find("#log { "), 7, "#log { vertical-align: bottom; ");
  open_page(page, 400, 300);
  list = w->get_document()->find_by_id(u"log");
  EXPECT_EQ(requests(), "-1:undefined:160");
  EXPECT_EQ(eval("state()"), "999840,160,0,999990,999999");
  // The range is the whole list; the offset is the buffer's last screen.
  EXPECT_EQ(bar().substr(0, 16), "0..20000000/200@");
  EXPECT_EQ(list->get_scroll_position(w.ptr()).y, 3000);
}

// An empty list whose requests nobody answers asks once and stays empty.
TEST_F(VirtualList, UnansweredFillStaysEmpty) {
  std::string page = log_page;
  page.replace(page.find("let requests = [], answer = 'lines'"), 35, "let requests = [], answer = 'none' ");
  open_page(page, 400, 300);
  EXPECT_EQ(requests(), "1:undefined:160");
  EXPECT_EQ(eval("state()"), "0,0,0,,");
  EXPECT_EQ(eval("[log.vlist.itemsTotal, log.vlist.firstBufferIndex, log.vlist.advanceTo(0)].join()"), "0,,");
}

// Down and Up step an item, Page Down and Page Up a page, End asks for the last screen
// (200 / 15 items: the empty buffer's item height), Home goes back to the first.
TEST_F(VirtualList, KeysAreTheListsCommands) {
  requests();
  eval("log.focus()");
  run({
      {"key:28", "1,80,999919,1,10", "0:1:80", "0..20000000/200@20"},
      {"key:22", "10,80,999910,10,19", "0:10:80", "0..20000000/200@200"},
      {"key:23", "999987,13,0,999990,999999", "-1:undefined:13", "0..20000000/200@19999800"},
      // The page back ends with the item that was first: 999990.
      {"key:21", "999921,79,0,999981,999990", "0:999921:80", "0..20000000/200@19999620"},
      {"key:26", "999921,79,0,999980,999989", "0:999921:80", ""},
      {"key:24", "0,80,999920,0,9", "0:0:80", "0..20000000/200@0"},
      // Up at the first item stays there.
      {"key:26", "0,80,999920,0,9", "0:0:80", "0..20000000/200@0"},
  });
}

// The element's own scroll bar: its arrows step an item, its track pages.
TEST_F(VirtualList, ScrollBarCommands) {
  requests();
  html::scrollbar* b = list->layout->scroll.vertical.ptr();
  ASSERT_NE(b, nullptr);
  const gool::rect r = b->get_rect();
  const int x = (r.left + r.right) / 2;
  winapi_testing::click(screen(x, r.bottom - 3));
  settle();
  EXPECT_EQ(eval("state()"), "1,80,999919,1,10");
  EXPECT_EQ(requests(), "0:1:80");
  winapi_testing::click(screen(x, r.bottom - 40));
  settle();
  EXPECT_EQ(eval("state()"), "10,80,999910,10,19");
  EXPECT_EQ(requests(), "0:10:80");
  winapi_testing::click(screen(x, r.top + 3));
  settle();
  EXPECT_EQ(eval("state()"), "9,80,999911,9,18");
}

TEST_F(VirtualList, ScriptNavigation) {
  requests();
  run({
      {"log.vlist.navigate(500000)", "500000,80,499920,500000,500009", "0:500000:80", "0..20000000/200@10000000"},
      {"log.vlist.navigate('itemnext')", "500001,80,499919,500001,500010", "0:500001:80", ""},
      {"log.vlist.navigate('itemprior')", "500000,80,499920,500000,500009", "0:500000:80", ""},
      {"log.vlist.navigate('pagenext')", "500009,80,499911,500009,500018", "0:500009:80", ""},
      {"log.vlist.navigate('pageprior')", "500000,80,499920,500000,500009", "0:500000:80", ""},
      {"log.vlist.navigateTo('position', 7)", "7,80,999913,7,16", "0:7:80", ""},
      {"log.vlist.navigate('end')", "999987,13,0,999990,999999", "-1:undefined:13", ""},
      {"log.vlist.navigate('start')", "0,80,999920,0,9", "0:0:80", ""},
      // Past the end the last batch is asked for, shown from its start.
      {"log.vlist.navigate(2000000)", "999921,79,0,999921,999930", "0:999921:80", ""},
  });
  expect_cases({
      {"log.vlist.navigate('position')", "false"},
      {"log.vlist.navigate(1.5, 0)", "false"},
      {"log.vlist.navigate('sideways')", "false"},
      {"log.vlist.navigate({})", "false"},
      {"log.vlist.scrollBy(0)", "false"},
  });
  EXPECT_EQ(requests(), "");
}

TEST_F(VirtualList, AdvanceTo) {
  requests();
  expect_cases({
      {"log.vlist.advanceTo(log.vlist.itemsTotal)", "null"},
      {"log.vlist.advanceTo(-1)", "null"},
      // Inside the buffer nothing loads.
      {"log.vlist.advanceTo(120).textContent", "line 120"},
  });
  EXPECT_EQ(requests(), "");
  for (int i = 0; i < 10; ++i) settle();
  EXPECT_EQ(eval("log.vlist.lastVisibleItemIndex"), "120");
  EXPECT_EQ(eval("log.vlist.advanceTo(700000).textContent"), "line 700000");
  EXPECT_EQ(requests(), "0:700000:80");
  // Before the buffer the new buffer ends with the item.
  EXPECT_EQ(eval("log.vlist.advanceTo(600000).textContent"), "line 600000");
  EXPECT_EQ(requests(), "0:599921:80");
  EXPECT_EQ(eval("log.vlist.advanceTo(10).textContent"), "line 10");
  EXPECT_EQ(requests(), "0:0:80");
}

// Scrolling down loads ten lines (a screen) at a time and trims the top to the 160-line
// window; scrolling back loads before and trims the bottom; the bar keeps the virtual range.
TEST_F(VirtualList, LoadsAtBothEndsKeepTheWindow) {
  requests();
  for (int i = 0; i < 30; ++i) eval("log.vlist.scrollBy(300)");
  // A load brings one screen, so a longer step stops at the new end.
  EXPECT_EQ(eval("state()"), "200,160,999640,351,359");
  std::string asked = requests();
  EXPECT_EQ(asked.substr(0, 16), "1:160:10,1:170:1");
  EXPECT_EQ(bar().substr(0, 12), "0..20000000/");
  for (int i = 0; i < 30; ++i) eval("log.vlist.scrollBy(-300)");
  EXPECT_EQ(eval("state()"), "0,160,999840,0,9");
  asked = requests();
  EXPECT_EQ(asked.substr(0, 17), "-1:199:10,-1:189:");
  EXPECT_EQ(bar(), "0..20000000/200@0");
}

// Text between the items is no item: both trims count element children, and the total holds.
TEST_F(VirtualList, StrayTextBetweenItemsKeepsTheCounts) {
  eval("answer = 'spaced'; log.vlist.navigate(1000)");
  for (int i = 0; i < 20; ++i) eval("log.vlist.scrollBy(-300)");
  EXPECT_EQ(eval("log.vlist.itemsTotal"), "1000000");
  EXPECT_EQ(eval("log.children.length"), "160");
  EXPECT_EQ(eval("log.childNodes.length > 300"), "true");
  for (int i = 0; i < 40; ++i) eval("log.vlist.scrollBy(300)");
  EXPECT_EQ(eval("log.vlist.itemsTotal"), "1000000");
  EXPECT_EQ(eval("log.vlist.firstVisibleItem.textContent"), "line " + eval("log.vlist.firstVisibleItemIndex"));
}

TEST_F(VirtualList, WheelLoadsAtTheEdge) {
  requests();
  for (int i = 0; i < 30; ++i) {
    winapi_testing::mouse_wheel(-120 * 3, false, screen(100, 100));
    settle();
  }
  // The 80 lines of the first fill ran out: the wheel asked for more, two screens at a time.
  EXPECT_NE(requests().find("1:160:20"), std::string::npos);
  EXPECT_EQ(eval("log.vlist.itemsTotal"), "1000000");
  EXPECT_EQ(eval("log.vlist.firstVisibleItem.textContent"), "line " + eval("log.vlist.firstVisibleItemIndex"));
  EXPECT_EQ(eval("log.vlist.firstVisibleItemIndex > 150"), "true");
}

// A touch fling runs on the list's animator, which loads at the buffer's end as it passes it.
TEST_F(VirtualList, FlingLoadsAtTheEdge) {
  requests();
  html::event_gesture fling(list, html::event_gesture::gesture_swipe);
  fling.device_kind = 2;
  fling.velocity.y = -10000;
  EXPECT_TRUE(control()->on_gesture(w.ptr(), list, fling));
  for (int i = 0; i < 40; ++i) settle();
  EXPECT_NE(requests().find("1:160:20"), std::string::npos);
  EXPECT_EQ(eval("log.vlist.firstVisibleItemIndex > 160"), "true");
  EXPECT_EQ(eval("log.vlist.firstVisibleItem.textContent"), "line " + eval("log.vlist.firstVisibleItemIndex"));
  EXPECT_EQ(eval("log.vlist.itemsTotal"), "1000000");
}

TEST_F(VirtualList, CountSettersAndWindowSize) {
  expect_cases({
      // A count below 0 is refused and changes nothing.
      {"try { log.vlist.itemsBefore = -1; 'taken' } catch (e) { 'refused' }", "refused"},
      {"try { log.vlist.itemsAfter = -5; 'taken' } catch (e) { 'refused' }", "refused"},
      {"try { log.vlist.slidingWindowSize = -3; 'taken' } catch (e) { 'refused' }", "refused"},
      {"[log.vlist.itemsBefore, log.vlist.itemsAfter, log.vlist.slidingWindowSize].join()", "0,999840,160"},
      {"log.vlist.itemsAfter = 40; log.vlist.itemsTotal", "200"},
  });
  // The bar in items: the whole list, a page of the visible items, at the first visible one.
  EXPECT_EQ(bar(), "0..200/10@0");
  // A window of 1 is a batch of 0: navigation asks for no items; 0 restores the defaults.
  requests();
  eval("log.vlist.slidingWindowSize = 1; log.vlist.navigate(50)");
  EXPECT_EQ(requests(), "0:50:0");
  eval("log.vlist.slidingWindowSize = 0; log.vlist.navigate(50)");
  EXPECT_EQ(requests(), "0:50:80");
  EXPECT_EQ(eval("log.vlist.slidingWindowSize"), "160");
}

// Answers that bring nothing, text, broken counts or a navigation of their own: bounded, the
// counters sane.
TEST_F(VirtualList, BadAnswers) {
  struct bad_case {
    const char* setup;
    const char* state;
    const char* requests;
  };
  const bad_case cases[] = {
      {"answer = 'none'; log.vlist.navigate('end')", "0,0,0,,", "-1:undefined:13"},
      {"answer = 'text'; log.vlist.navigate('end')", "0,0,0,,", "-1:undefined:13"},
      {"answer = 'reply'; reply = {morebefore: NaN, moreafter: Infinity}; log.vlist.navigate(10)", "0,80,0,0,9", "0:10:80"},
      {"answer = 'reply'; reply = {morebefore: -5, moreafter: -Infinity}; log.vlist.navigate(10)", "0,80,0,0,9", "0:10:80"},
      {"answer = 'reply'; reply = {morebefore: 1e300, moreafter: 2**40}; log.vlist.navigate(10)",
       "536870911,80,536870911,536870911,536870920", "0:10:80"},
      {"answer = 'reply'; reply = {morebefore: 'many', moreafter: 5.9}; log.vlist.navigate(10)", "0,80,5,0,9", "0:10:80"},
      // The handler's own navigation to the end sends no request of its own: one request, no
      // recursion, and the end it went to is empty.
      {"answer = 'navigate'; log.vlist.navigate(10)", "0,0,0,,", "0:10:80,true"},
      // The list taken out of the document while it asks.
      {"answer = 'remove'; log.vlist.navigate('end')", "TypeError: cannot read property 'itemsBefore' of undefined",
       "-1:undefined:13"},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.setup);
    open_page(log_page, 400, 300);
    list = w->get_document()->find_by_id(u"log");
    requests();
    eval(c.setup);
    EXPECT_EQ(eval("state()"), c.state);
    EXPECT_EQ(requests(), c.requests);
    // Whatever came, every command stays bounded.
    if (!control()) continue;
    for (int code = 0; code <= 6; ++code) command(code, 1000000000);
    EXPECT_EQ(eval("log.vlist.itemsTotal >= 0"), "true");
  }
}

// Items of no height: the item height counts a pixel, and a position past the buffer navigates.
TEST_F(VirtualList, ContentHeightZero) {
  eval("log.className = 'flat'");
  settle();
  requests();
  // Past the buffer at a pixel an item: 160 buffered and 5000 more.
  EXPECT_TRUE(command(html::event_scroll::to_position, 5000));
  EXPECT_EQ(requests(), "0:5160:80");
  EXPECT_EQ(eval("log.vlist.itemsBefore"), "5160");
  EXPECT_EQ(eval("log.vlist.firstVisibleItem"), "undefined");
}

// The animator's own scroll events and horizontal ones are no commands.
TEST_F(VirtualList, ForeignScrollEventsAreIgnored) {
  requests();
  html::event_scroll from_animator(list, html::event_scroll::to_end);
  from_animator.scroll_command = html::event_scroll::to_end;
  from_animator.scroll_flag = 1;
  from_animator.source = html::event_scroll::from_animator;
  EXPECT_FALSE(control()->on_scroll(w.ptr(), list, from_animator));
  html::event_scroll across(list, html::event_scroll::to_end);
  across.scroll_command = html::event_scroll::to_end;
  EXPECT_FALSE(control()->on_scroll(w.ptr(), list, across));
  EXPECT_EQ(requests(), "");
}

// A taller box after End keeps the last line at the bottom.
TEST_F(VirtualList, ResizeKeepsTheEnd) {
  eval("log.vlist.navigate('end')");
  EXPECT_EQ(eval("log.vlist.lastVisibleItemIndex"), "999999");
  eval("log.style.height = '250px'");
  settle();
  EXPECT_EQ(eval("[log.vlist.firstVisibleItemIndex, log.vlist.lastVisibleItemIndex].join()"), "999988,999999");
  eval("log.vlist.navigate(100)");
  eval("log.style.height = '300px'");
  settle();
  EXPECT_EQ(eval("[log.vlist.firstVisibleItemIndex, log.vlist.lastVisibleItemIndex].join()"), "100,114");
}

}  // namespace
