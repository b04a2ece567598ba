// A framework-free to-do application driven through the null display's input as a user would:
// three entries typed and entered, one ticked, a filter, one deleted. Its listeners sit on the
// field and on the document, one of them throws after its work on every Enter, and the field is
// emptied from script after each entry.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "tool/text/text_ops.h"
#include "xdomjs/script_window_fixture.h"

namespace {

const char* todo_page =
    "<html><head><style>body { margin: 0 } li { display: block; height: 24px } button { width: 50px; height: 20px }"
    "</style></head><body><input id=new><ul id=list></ul>"
    "<div><button id=all>All</button><button id=active>Active</button><button id=done>Done</button></div><script>\n"
    "var entries = [], rendered = [], filter = 'all', next = 0, changes = 0;\n"
    "var input = document.getElementById('new'), list = document.getElementById('list');\n"
    "var filters = {all: document.getElementById('all'), active: document.getElementById('active'),"
    " done: document.getElementById('done')};\n"
    "function visible(e) { return filter == 'all' || (filter == 'done') == e.done; }\n"
    "function render() {\n"
    "  for (const li of rendered) li.remove();\n"
    "  rendered = [];\n"
    "  for (const e of entries) {\n"
    "    if (!visible(e)) continue;\n"
    "    const li = Element.create(<li><input type=\"checkbox\" id={'box' + e.id}/><span>{e.text}</span>"
    "<button id={'del' + e.id}>x</button></li>);\n"
    "    list.appendChild(li);\n"
    "    rendered.push(li);\n"
    "    e.box = li.querySelector('input'); e.del = li.querySelector('button'); e.box.value = e.done;\n"
    "  }\n"
    "}\n"
    "function shown() { return entries.filter(visible).map(e => e.text + (e.done ? '*' : '')).join(); }\n"
    "input.addEventListener('change', () => ++changes);\n"
    "input.addEventListener('keydown', ev => {\n"
    "  if (ev.code != 'Enter' || !input.value) return;\n"
    "  entries.push({id: next++, text: input.value, done: false});\n"
    "  input.value = '';\n"
    "  render();\n"
    "  statistics.count(entries.length);\n"
    "});\n"
    "document.addEventListener('change', ev => {\n"
    "  const e = entries.find(e => e.box === ev.target);\n"
    "  if (e) { e.done = e.box.value === true; render(); }\n"
    "});\n"
    "document.addEventListener('click', ev => {\n"
    "  for (const f in filters) if (filters[f] === ev.target) { filter = f; render(); }\n"
    "  const gone = entries.findIndex(e => e.del === ev.target);\n"
    "  if (gone >= 0) { entries.splice(gone, 1); render(); }\n"
    "});\n"
    "</script></body></html>";

class TodoFlow : public ScriptWindowFixture {
protected:
  // A click in the middle of the element, apart in time from the last.
  void click(const char16_t* id) {
    html::element* e = w->get_document()->find_by_id(id);
    ASSERT_NE(e, nullptr);
    gool::point at = e->get_position_in_view(w.ptr());
    gool::size size = e->get_size();
    winapi_testing::advance_clock(1000);
    winapi_testing::click(screen(at.x + size.width / 2, at.y + size.height / 2));
    settle();
  }
  void enter(const char16_t* text) {
    winapi_testing::type_text(text);
    settle();
    winapi_testing::press_key(VK_RETURN);
    settle();
  }
};

TEST_F(TodoFlow, TypeEnterTickFilterDelete) {
  open_page(todo_page, 400, 300);
  click(u"new");
  int typed = 0;
  for (const char16_t* text : {u"milk", u"bread", u"tea"}) {
    enter(text);
    typed += int(std::u16string(text).size());
  }
  EXPECT_EQ(eval("shown()"), "milk,bread,tea");
  std::string reported = tool::to_utf8_bom(tool::wchars(winapi_testing::debug_output().c_str()), false).c_str();
  int reports = 0;
  for (size_t at = reported.find("'statistics' is not defined"); at != std::string::npos;
       at = reported.find("'statistics' is not defined", at + 1))
    ++reports;
  EXPECT_EQ(reports, 3) << reported;
  EXPECT_NE(reported.find("page.htm:24)"), std::string::npos) << reported;
  EXPECT_EQ(eval("changes"), std::to_string(typed)) << "one change for each character typed, none for emptying the field";
  click(u"box1");
  EXPECT_EQ(eval("shown()"), "milk,bread*,tea");
  click(u"active");
  EXPECT_EQ(eval("shown()"), "milk,tea");
  click(u"del0");
  EXPECT_EQ(eval("shown()"), "tea");
  click(u"all");
  EXPECT_EQ(eval("shown()"), "bread*,tea");
}

// A change reports the user's edit: assigning the value from script, in a change listener or
// anywhere else, fires none, in a field as in a text area.
TEST_F(TodoFlow, ValuesAssignedFromScriptFireNoChange) {
  open_page("<html><head><style>body { margin: 0 } input, textarea { display: block; height: 30px }</style></head>"
            "<body><input id=field><textarea id=area></textarea><script>"
            "var log = [];"
            "for (const e of [document.getElementById('field'), document.getElementById('area')])"
            "  e.addEventListener('change', () => { log.push(e.tag + ' ' + e.value); e.value = ''; });"
            "</script></body></html>",
            400, 300);
  for (const char16_t* id : {u"field", u"area"}) {
    click(id);
    winapi_testing::type_text(u"x");
    settle();
    eval("document.getElementById('field').value = 'set'; document.getElementById('area').value = 'set';");
    settle();
  }
  EXPECT_EQ(eval("log.join()"), "input x,textarea setx") << "typing after the text set from script";
}

}  // namespace
