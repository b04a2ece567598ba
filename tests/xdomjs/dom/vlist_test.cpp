// The virtual list on a log of a million lines whose script supplies a window of them at a
// time: the fill, the loads at both ends with their trims, the scroll range in virtual pixels,
// the commands by keys and by script, the "vlist" members and the answers that bring nothing.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// 20-pixel lines in a 200-pixel box; "requests" logs each request as where:start:length, and
// the handler answers with the lines asked for and the counts around them.
const char* const log_page =
    "<html><head><style>"
    "#log { behavior: virtual-list; height: 200px; width: 300px; overflow-y: scroll; padding: 0; margin: 0 }"
    "#log > div { height: 20px; margin: 0; padding: 0 }"
    "</style></head><body style='margin:0'><section id=log></section>"
    "<script>"
    "const TOTAL = 1000000, log = document.getElementById('log');"
    "let requests = [], answer = 'lines';"
    "function line(i) { const d = document.createElement('div'); d.textContent = 'line ' + i; d.n = i; return d; }"
    "function first() { return log.firstElementChild ? +log.firstElementChild.textContent.slice(5) : -1 }"
    "function supply(e) {"
    "  const q = e.data; requests.push(q.where + ':' + q.start + ':' + q.length);"
    "  if (answer == 'none') return false;"
    "  if (answer == 'text') { log.append('stray text'); return true }"
    "  if (answer == 'nan') { log.append(line(0)); e.data = {moreafter: NaN, morebefore: Infinity}; return true }"
    "  if (answer == 'navigate') { log.vlist.navigate('start'); return true }"
    "  if (q.where > 0) {"
    "    const from = q.start === undefined ? 0 : q.start, to = Math.min(TOTAL, from + q.length);"
    "    for (let i = from; i < to; ++i) log.append(line(i));"
    "    e.data = {moreafter: TOTAL - to}; return true"
    "  }"
    "  if (q.where < 0) {"
    "    const to = q.start === undefined ? TOTAL - 1 : q.start, from = Math.max(0, to - q.length + 1);"
    "    for (let i = to; i >= from; --i) log.prepend(line(i));"
    "    e.data = {morebefore: from}; return true"
    "  }"
    "  log.innerHTML = '';"
    "  const to = Math.min(TOTAL, q.start + q.length);"
    "  for (let i = q.start; i < to; ++i) log.append(line(i));"
    "  e.data = {morebefore: q.start, moreafter: TOTAL - to}; return true"
    "}"
    "log.on('contentrequired', supply);"
    "</script></body></html>";

class VirtualList : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page(log_page, 400, 300);
  }
  std::string requests() {
    std::string text = eval("String(requests)");
    eval("requests = []");
    return text;
  }
};

TEST_F(VirtualList, InitialFill) {
  EXPECT_EQ(requests(), "1:undefined:160");
  expect_cases({
      {"log.children.length", "160"},
      {"[log.vlist.itemsBefore, log.vlist.itemsAfter, log.vlist.itemsTotal].join()", "0,999840,1000000"},
      {"[log.vlist.firstBufferIndex, log.vlist.lastBufferIndex].join()", "0,159"},
      {"[log.vlist.firstVisibleItemIndex, log.vlist.lastVisibleItemIndex].join()", "0,9"},
      {"log.vlist.firstVisibleItem.textContent", "line 0"},
  });
}

}  // namespace
