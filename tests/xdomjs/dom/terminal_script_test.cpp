// The script class "terminal" as a page's scripts reach it through element.terminal: writes of
// strings and bytes, reads with and without arguments (cut at whole code points), resizing
// (refused counts keep the old ones), clearing, moving the caret, the counts, the events that
// follow writes, a terminal without a screen, and the front end's output window fed recorded
// client output in CR LF lines.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/terminal_ctl.h"
#include "html/dom/element.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using html::behavior::terminal_ctl;

class TerminalScriptClass : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
  }
  void open_terminal(const std::string& body) {
    open_page("<html><body>" + body +
                  "<script>var log = []; const t = document.getElementById('t').terminal; "
                  "document.getElementById('t').on('change statechange bell', e => log.push(e.type));</script>"
                  "</body></html>",
              400, 300);
    take_log();
  }
  terminal_ctl* control(const char16_t* id = u"t") {
    return static_cast<terminal_ctl*>(w->get_document()->find_by_id(id)->find_behavior(tool::chars("terminal")));
  }
};

TEST_F(TerminalScriptClass, WriteReadAndTheCounts) {
  open_terminal("<terminal id=t rows=4 columns=10></terminal><terminal id=none rows=0></terminal>");
  expect_cases({
      {"Asset.typeOf(t)", "terminal"},
      {"[t.rows, t.columns, t.caretRow, t.caretColumn].join()", "4,10,0,0"},
      {"t.write('h\\u00e9llo')", "true"},
      {"t.read(0, 0)", "h\u00e9llo     "},
      {"t.read()", "     "},
      {"t.write(new Uint8Array([13, 10, 0x41, 0xE2, 0x94, 0x80]))", "true"},
      {"t.write(new Uint8Array([0x1B, 0x5B, 0x31, 0x6D, 0x42]).buffer)", "true"},
      {"t.read(1, 0)", "A\u2500B       "},
      {"[t.caretRow, t.caretColumn].join()", "1,3"},
      {"t.write(42)", "false"},
      {"t.write({})", "false"},
      {"t.write([65, 66])", "false"},
      {"t.write('')", "true"},
      {"t.read(1, 0, 4)", "A\u2500"},
      {"t.read(1, 0, 3)", "A"},
      {"t.read(1, 1, 2)", ""},
      {"t.read(1, 0, 0)", ""},
      {"t.read(1, 0, -3)", ""},
      {"t.read(1, 'x', 1)", " "},  // the caret column
      {"String(t.read(4, 0))", "undefined"},
      {"String(t.read(0, 10))", "undefined"},
      {"String(t.read(-1, 0))", "undefined"},
      {"const none = document.getElementById('none').terminal; [none.write('x'), String(none.rows), String(none.read())].join()",
       "false,undefined,undefined"},
  });
  settle();
  EXPECT_EQ(take_log(), "change,statechange");
}

TEST_F(TerminalScriptClass, ResizeClearAndMoveCaret) {
  open_terminal("<terminal id=t rows=4 columns=10></terminal>");
  expect_cases({
      {"t.write('abc\\r\\ndef')", "true"},
      {"t.moveCaret(2, 5)", "true"},
      {"[t.caretRow, t.caretColumn].join()", "2,5"},
      {"t.moveCaret(-1, 99)", "true"},
      {"[t.caretRow, t.caretColumn].join()", "3,9"},
      {"t.moveCaret('a', 1)", "false"},
      {"t.resize(6, 20)", "true"},
      {"[t.rows, t.columns, t.read(1, 0)].join()", "6,20,def                 "},
      {"t.resize(-1, 0)", "true"},
      {"[t.rows, t.columns].join()", "6,20"},
      {"t.resize(1, 30)", "true"},
      {"[t.rows, t.columns].join()", "6,20"},
      {"t.resize(3000, 3000)", "true"},
      {"[t.rows, t.columns, t.read(0, 0, 3)].join()", "3000,3000,abc"},
      {"t.resize(99999, 5)", "true"},
      {"[t.rows, t.columns].join()", "3000,5"},
      {"t.resize(4, 10)", "true"},
      {"t.clear()", "true"},
      {"[t.caretRow, t.caretColumn, t.read(0, 0)].join()", "0,0,          "},
  });
  // A refused size leaves the counts the control sizes itself by as they were.
  EXPECT_EQ(control()->rows, 4);
  EXPECT_EQ(control()->columns, 10);
  settle();
  EXPECT_EQ(w->get_document()->find_by_id(u"t")->children.length(), 1u) << "a cleared terminal shows one row";
}

TEST_F(TerminalScriptClass, RefusedSizesKeepAWidthSizedTerminalSizedByItsWidth) {
  open_terminal("<terminal id=t style='width:300px; height:100px'></terminal>");
  std::string columns = eval("t.columns");
  EXPECT_EQ(eval("t.resize(-1, 0)"), "true");
  EXPECT_EQ(control()->columns, terminal_ctl::not_given) << "still sized by its width";
  eval("document.getElementById('t').style.width = '400px'");
  settle();
  EXPECT_GT(std::stoi(eval("t.columns")), std::stoi(columns));
}

TEST_F(TerminalScriptClass, OneBellEventPerQueueRun) {
  open_terminal("<terminal id=t rows=4 columns=10></terminal>");
  eval("t.write('\\x07'); t.write('\\x07\\x07')");
  settle();
  EXPECT_EQ(take_log(), "bell");
}

// The front end's output window: the client's recorded output arrives as bytes in chunks that
// split its lines, CR LF ended, with a coloured status line; every line reads back whole, the
// last one shows, no escape byte shows, and "Clear output" empties the window.
TEST_F(TerminalScriptClass, FrontEndOutputWindowShowsRecordedClientOutput) {
  open_page(
      "<html><body><main><terminal id=output style='height:80px'></terminal>"
      "<button id=clear>Clear output</button></main><script>"
      "var log = []; const output = document.getElementById('output');"
      "function show(bytes) { output.terminal.write(bytes); }"
      "document.getElementById('clear').on('click', () => output.terminal.clear());"
      "</script></body></html>",
      500, 300);
  std::string recorded;
  for (int n = 1; n <= 12; ++n) {
    recorded += "velko client: line " + std::to_string(n) + " on stdout\r\n";
    recorded += "velko client: line " + std::to_string(n) + " on stderr\r\n";
  }
  recorded += "\x1b[1;32mvelko client: done\x1b[0m\r\n";
  for (size_t at = 0; at < recorded.size(); at += 37) {
    std::string bytes;
    for (unsigned char c : recorded.substr(at, 37)) bytes += (bytes.empty() ? "" : ",") + std::to_string(c);
    EXPECT_EQ(eval(("show(new Uint8Array([" + bytes + "]).buffer); 'ok'").c_str()), "ok");
  }
  settle();
  EXPECT_EQ(eval("output.terminal.read(0, 0).trimEnd()"), "velko client: line 1 on stdout");
  EXPECT_EQ(eval("output.terminal.read(23, 0).trimEnd()"), "velko client: line 12 on stderr");
  EXPECT_EQ(eval("output.terminal.read(24, 0).trimEnd()"), "velko client: done");
  EXPECT_EQ(eval("[output.terminal.caretRow, output.terminal.caretColumn].join()"), "25,0");
  html::element* out = w->get_document()->find_by_id(u"output");
  EXPECT_GT(out->get_scroll_position(w.ptr()).y, 0) << "scrolled to the last line";
  std::u16string shown;
  for (const auto& row : out->children) shown += std::u16string(row->get_text().c_str());
  EXPECT_EQ(shown.find(u'\x1b'), std::u16string::npos);
  EXPECT_NE(shown.find(u"velko client: done"), std::u16string::npos);

  eval("document.getElementById('clear').click()");
  settle();
  EXPECT_EQ(out->children.length(), 1u);
  EXPECT_EQ(eval("output.terminal.read(0, 0).trim()"), "");
}

// Output scrolls the terminal to its caret row and never the page around it: a terminal below
// the fold leaves the page where the user has it.
TEST_F(TerminalScriptClass, OutputScrollsTheTerminalNotThePage) {
  open_page(
      "<html><body><div style='height:1000px'>above</div><terminal id=output style='height:60px'></terminal>"
      "<script>var log = [];</script></body></html>",
      500, 300);
  eval("for (let i = 0; i < 20; ++i) document.getElementById('output').terminal.write('line ' + i + '\\r\\n'); 1");
  settle();
  html::element* out = w->get_document()->find_by_id(u"output");
  EXPECT_GT(out->get_scroll_position(w.ptr()).y, 0) << "the terminal shows its last lines";
  EXPECT_EQ(w->get_document()->get_scroll_position(w.ptr()).y, 0) << "the page stays where it was";
}

}  // namespace
