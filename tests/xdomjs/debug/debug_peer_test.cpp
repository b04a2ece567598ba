// The debug peer as a developer meets it, through velko-inspect: the main road (hello, logs,
// files, snapshot, content, a breakpoint in a click listener, its variables, steps) and the
// peer's own cases (no inspector, the log buffer, long child lists, picking an element,
// "disable-debug", unknown requests, unload).
#include <gtest/gtest.h>

#include <fstream>

#include "support/png_files.h"
#include "xdomjs/debug/inspector_fixture.h"

namespace {

using debug_test::debug_app;
using debug_test::inspector_run;

// Substring test for the checks on JSON text; the order of keys and the spacing inside a part must
// therefore match what the peer writes.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts matches that do not overlap, since each search resumes behind the last match: "aa" is
// found once in "aaa". The part must not be empty, because the search would then never move on.
size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The size a PNG file's header gives.
std::pair<int, int> png_size(const std::string& path) {
  // A missing or short file is not reported here: the bytes that were not read stay zero, so a
  // file that does not exist gives {0, 0} and fails the caller's size checks.
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // PNG numbers are big-endian: the bytes 00 00 00 40 make 64.
  auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  // Width and height follow the 8-byte signature and the first chunk's 4-byte length and 4-byte
  // type, hence offsets 16 and 20.
  return {word(16), word(20)};
}

// The structure is part of the expectations: the head makes body the second child of html, and
// body has three element children. b.js comes last because it looks up #go as it runs, which must
// exist by then.
const char* const two_script_page =
    "<html><head><script src='a.js'></script></head>"
    "<body><button #go>Go</button><p #out>x</p><script src='b.js'></script></body></html>";
// A string, a number and an object in one call, so that one log line shows how each kind of
// argument is sent.
const char* const first_script = "console.log('from a', 1, {x: 2});\n";
const char* const click_script =
    "function clicked(e) {\n"          // 1
    "  const note = 'clicked';\n"      // 2
    "  document.$('#out').textContent = note;\n"  // 3
    "}\n"
    "document.$('#go').on('click', clicked);\n"
    "console.log('from b');\n";

// Two scripts run against each other in time: steps.txt drives the window, the command text drives
// the inspector. The commands before the click have to finish within its 2500 ms wait.
TEST(DebugPeer, TheMainRoad) {
  debug_app app;
  app.write("page.htm", two_script_page);
  app.write("a.js", first_script);
  app.write("b.js", click_script);
  // the breakpoint is set long before the click, even on a loaded machine
  app.write("steps.txt", "wait 2500\nclick 25 18\nwait 5000\n");
  // Scripts are named by their full file URL, both when the breakpoint is set and in the stops
  // that come back.
  std::string b = "file://" + (app.folder() / "b.js").string();
  std::vector<std::string> listening;
  inspector_run run = app.inspect(
      "expect hello 3000\nbreakpoints [{\"filename\":\"" + b + "\",\"lineno\":2}]\nexpect resp\n"
      "expect logs 2000\nexpect files 2000\nexpect snapshot 2500\n"
      "request contentOf \"html>body:nth-child(2)\"\nexpect resp\n"
      "expect atBreakpoint 5000\nvariables 0\nexpect frameVariables\n"
      "step 3\nexpect atBreakpoint\nstep 0\nwait 300\n"
      "request contentOf \"#out\"\nexpect resp\nend\n",
      {}, [&](pid_t program, const std::string& line) {
        // The sockets are sampled when "hello" arrives, a moment at which the program is running
        // and its peer is connected.
        if (program && line.rfind("[\"hello\"", 0) == 0) listening = debug_test::network_sockets_of(program);
      });
  SCOPED_TRACE(run.all());
  EXPECT_TRUE(run.events("timeout").empty());
  EXPECT_TRUE(listening.empty()) << "the debugged program listens on the network";
  EXPECT_FALSE(debug_test::holds_a_socket(app.folder()));

  ASSERT_EQ(run.messages("hello").size(), 1u);
  ASSERT_FALSE(run.messages("logs").empty());
  EXPECT_TRUE(contains(run.messages("logs")[0], "[3,0,[\"from a\",1,{\"type\":\"Object\""));
  EXPECT_TRUE(contains(run.messages("logs")[0], "[3,0,[\"from b\"]]"));
  ASSERT_FALSE(run.messages("files").empty());
  EXPECT_TRUE(contains(run.messages("files")[0], "\"rqUrl\":\"file://" + (app.folder() / "page.htm").string() + "\""));
  EXPECT_TRUE(contains(run.messages("files")[0], "\"rsData\":\"console.log('from a'"));
  ASSERT_EQ(run.messages("snapshot").size(), 1u);
  auto [w, h] = png_size((app.folder() / "snapshots/snapshot-1.png").string());
  EXPECT_EQ(std::max(w, h), 64);
  EXPECT_GT(w, h) << "the window is wider than high";

  // Answers come in the order of the requests: the breakpoints, the content of body, the content
  // of #out.
  std::vector<std::string> answers = run.messages("resp");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], "[\"resp\",false,null]") << "the breakpoints set";
  EXPECT_TRUE(contains(answers[1], "{\"uid\":\"html>body:nth-child(2)>button#go:nth-child(1)\",\"tag\":\"button\","
                                   "\"atts\":{\"id\":\"go\"},\"length\":0,\"text\":\"Go\"}"));
  // The button, the paragraph and the script element of body.
  EXPECT_EQ(count_of(answers[1], "\"uid\""), 3u);
  EXPECT_EQ(answers[2], "[\"resp\",false,\"clicked\"]") << "step 0 let the click's effect show";

  std::vector<std::string> stops = run.messages("atBreakpoint");
  // One stop from the breakpoint and one from the step; a third would mean that "step 0" had not
  // let the handler run to its end.
  ASSERT_EQ(stops.size(), 2u);
  // A stop carries the file, the line and the list of frames. The id 0 of the only frame is what
  // "variables 0" refers to.
  EXPECT_EQ(stops[0], "[\"atBreakpoint\",false,[\"" + b + "\",2,[{\"id\":0,\"name\":\"clicked\",\"filename\":\"" + b +
                          "\",\"lineno\":2}]]]");
  EXPECT_TRUE(contains(stops[1], "\"" + b + "\",3,")) << "step over stops at the next line";
  ASSERT_EQ(run.messages("frameVariables").size(), 1u);
  EXPECT_TRUE(contains(run.messages("frameVariables")[0], "\"e\":{\"type\":\"Event\""));
  EXPECT_TRUE(contains(run.messages("frameVariables")[0], "\"this\":{\"type\":\"Element\""));
  EXPECT_FALSE(contains(run.messages("frameVariables")[0], "\"note\"")) << "a local in its dead zone";
}

// The same kind of page with no inspector started: the logs must still reach the program's output,
// and the program must end normally.
TEST(DebugPeer, WithoutAnInspectorThePageRunsAsUsual) {
  debug_app app;
  app.write("page.htm", "<html><body><p #out>x</p><script>console.log('ran', 2 + 3);"
                        "document.$('#out').textContent = 'done'; console.log(document.$('#out').textContent)"
                        "</script></body></html>");
  app.write("steps.txt", "wait 500\n");
  inspector_run run = app.alone();
  EXPECT_EQ(run.exit_code, 0) << run.all();
  EXPECT_TRUE(contains(run.all(), "info:script: ran 5\n")) << run.all();
  EXPECT_TRUE(contains(run.all(), "info:script: done\n")) << run.all();
}

// 600 lines are logged and 500 kept, so the oldest 100 (0 to 99) are dropped and the first one
// left is 100.
TEST(DebugPeer, TheNewest500LogsWait) {
  debug_app app;
  app.write("page.htm", "<html><body><script>for (let i = 0; i < 600; ++i) console.log('n', i);</script></body></html>");
  inspector_run run = app.inspect("expect logs 3000\nend\n");
  ASSERT_FALSE(run.messages("logs").empty()) << run.all();
  std::string logs = run.messages("logs")[0];
  EXPECT_EQ(count_of(logs, "[3,0,[\"n\","), 500u);
  // The double bracket opens the list, so this also proves that 100 is the first entry; the
  // closing brackets below do the same for 599 as the last.
  EXPECT_TRUE(contains(logs, "[[3,0,[\"n\",100]],"));
  EXPECT_TRUE(contains(logs, "[3,0,[\"n\",599]]]"));
}

TEST(DebugPeer, RequestsAndTheirAnswers) {
  std::string items;
  // 150 items exceed what one answer lists: 100 elements come back, then a text that stands for
  // the other 50.
  for (int i = 0; i < 150; ++i) items += "<li>" + std::to_string(i) + "</li>";
  debug_app app;
  // There is no head here, so body is the first child of html in the expected uids. #p has html
  // and body above it, which gives three uids in its stack.
  app.write("page.htm", "<html><body><ul>" + items + "</ul><p #p class=c>text</p></body></html>");
  struct {
    const char* request;
    const char* expected;  // a part of the answer
    size_t count;          // times the part is in the answer
  } cases[] = {
      {"request contentOf \"ul\"", "\"tag\":\"li\"", 100},
      {"request contentOf \"ul\"", "\"50 elements more ...\"]", 1},
      {"request contentOf \"#p\"", "[\"resp\",false,\"text\"]", 1},
      {"request contentOf \"no such > thing\"", "[\"resp\",false,[]]", 1},
      {"request stackOf \"#p\"", "{\"uid\":\"html>body:nth-child(1)>p#p:nth-child(2)\",\"tag\":\"p\","
                                 "\"atts\":{\"id\":\"p\",\"class\":\"c\"},\"length\":0,\"text\":\"text\"}]]", 1},
      {"request stackOf \"#p\"", "\"uid\":", 3},
      {"request detailsOf \"#p\"", "\"metrics\":{\"inner\":[", 1},
      {"request detailsOf \"#p\"", "\"dppx\":1", 1},
      {"request detailsOf \"#p\"", "\"appliedStyleRules\":", 1},
      {"request detailsOf \"#p\"", "\"usedStyleProperties\":{", 1},
      {"request detailsOf \"#p\"", "\"states\":[", 1},
      {"request detailsOf \"nothing\"", "[\"resp\",false,null]", 1},
      {"request nosuchrequest 7", "[\"resp\",false,null]", 1},
      {"request objectElements 12345", "[\"resp\",false,", 1},
      {"request toeval [\"this.tag + 1\",true]", "[\"resp\",false,null]", 1},
  };
  std::string commands = "expect hello\n";
  // Waiting for each answer before the next request keeps answers[i] paired with cases[i].
  for (const auto& c : cases) commands += std::string(c.request) + "\nexpect resp\n";
  inspector_run run = app.inspect(commands + "expect logs\nend\n");
  std::vector<std::string> answers = run.messages("resp");
  ASSERT_EQ(answers.size(), std::size(cases)) << run.all();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(count_of(answers[i], cases[i].expected), cases[i].count) << cases[i].request << "\n" << answers[i];
  // The answer to toeval is only null; the value, "html" + 1, arrives as a log line, which is why
  // the commands end by expecting logs.
  EXPECT_TRUE(contains(run.all(), "[3,0,[\"html1\"]]")) << "toeval's result is logged\n" << run.all();
  EXPECT_TRUE(contains(run.program_output, "unknown rq from inspector,nosuchrequest")) << run.program_output;
}

// Unlike a bad first message, a bad one after the handshake does not cost the connection: the
// later request is answered, and a single "connected" shows that the peer did not have to come
// back.
TEST(DebugPeer, AMessageThatDoesNotReadIsDroppedAndReadingGoesOn) {
  debug_app app;
  app.write("page.htm", "<html><body></body></html>");
  inspector_run run = app.inspect("expect hello\nraw 00000003ffffff\nraw 00000000\nrequest stackOf null\nexpect resp\nend\n");
  EXPECT_EQ(run.messages("resp").size(), 1u) << run.all();
  EXPECT_EQ(run.events("connected").size(), 1u) << run.all();
}

TEST(DebugPeer, CtrlShiftClickPicksAnElementThePageNeverSees) {
  debug_app app;
  app.write("page.htm",
            "<html><body style='margin:0'><div><span #target style='display:block;height:40px'>pick</span></div><script>"
            "for (const name of ['mousedown', 'mouseup', 'click'])"
            "  document.$('#target').on(name, e => console.log('page saw', name, e.ctrlKey));"
            "</script></body></html>");
  // Both clicks land on the 40px high span, so they differ only in the keys held, which the
  // listeners log as true or false.
  app.write("steps.txt", "wait 800\nctrl+shift+click 10 10\nwait 700\nclick 20 20\nwait 2000\n");
  // The wait after the pick outlasts the 700 ms before the plain click, so that click's logs
  // arrive too.
  inspector_run run = app.inspect("expect hello\nexpect highlighted 3000\nwait 800\nend\n");
  SCOPED_TRACE(run.all());
  ASSERT_EQ(run.messages("highlighted").size(), 1u);
  EXPECT_TRUE(contains(run.messages("highlighted")[0], "[\"highlighted\",false,[{\"uid\":\"html\""));
  EXPECT_TRUE(contains(run.messages("highlighted")[0],
                       "{\"uid\":\"html>body:nth-child(1)>div:nth-child(1)>span#target:nth-child(1)\",\"tag\":\"span\""));
  EXPECT_FALSE(contains(run.all(), "[\"page saw\",\"mousedown\",true]"));
  EXPECT_FALSE(contains(run.all(), "[\"page saw\",\"mouseup\",true]"));
  // Without this check the two above would also pass if the listeners had never been attached.
  EXPECT_TRUE(contains(run.all(), "[\"page saw\",\"mousedown\",false]")) << "the plain click reaches the page";
}

// A frame's document has a peer of its own, which the inspector, serving the page's, turns
// away: that peer's end must leave the page's highlight on the window they share.
TEST(DebugPeer, TheHighlightOutlivesAFramesRefusedPeer) {
  // The order in time is the point: the box is highlighted soon after "hello", the frame is added
  // at 1500 ms, and the picture is taken at 3500 ms, when the frame's peer has been refused.
  debug_app app;
  app.write("page.htm",
            "<html><body style='margin:0'><div #box style='width:100px;height:60px;background:white'></div><script>"
            "setTimeout(() => { const f = document.createElement('frame'); f.setAttribute('src', 'inner.htm');"
            "  document.body.append(f); }, 1500);</script></body></html>");
  app.write("inner.htm", "<html><body>inner</body></html>");
  app.write("steps.txt", "wait 3500\nsnap lit\nwait 3000\n");
  inspector_run run = app.inspect("expect hello 3000\nrequest highlightElement \"#box\"\nexpect resp\nwait 5000\nend\n");
  SCOPED_TRACE(run.all());
  test_support::png_picture lit = test_support::read_png(app.folder() / "velko-lit.png");
  ASSERT_GT(lit.width, 100);
  // Row 30, column 50 is the middle of the 100 by 60 box, away from its edges. Untinted white
  // would have 0xFF in the low byte.
  uint32_t inside = lit.pixels[size_t(30) * size_t(lit.width) + 50];
  EXPECT_LT(inside & 0xFF, 0xE0u) << "the box is tinted: " << std::hex << inside;
}

// The inspector is started as in the other tests, so the attribute alone accounts for the missing
// connection.
TEST(DebugPeer, ADocumentMarkedDisableDebugGetsNoPeer) {
  debug_app app;
  app.write("page.htm", "<html disable-debug><body><script>console.log('plain output')</script></body></html>");
  inspector_run run = app.inspect("expect hello 1500\nend\n");
  EXPECT_TRUE(run.messages("hello").empty()) << run.all();
  EXPECT_TRUE(run.events("connected").empty()) << run.all();
}

// The page logs and closes its window in the same callback, so the line can reach the inspector
// only if unloading sends what is still buffered.
TEST(DebugPeer, UnloadSendsTheLastLogsAndClosesThePipe) {
  debug_app app;
  // the line waits for its drain when the window closes
  app.write("page.htm", "<html><body><script>"
                        "setTimeout(() => { console.log('leaving'); Window.this.close() }, 1500);</script></body></html>");
  inspector_run run = app.inspect("expect hello\nwait 5000\nend\n");
  SCOPED_TRACE(run.all());
  EXPECT_TRUE(contains(run.all(), "[3,0,[\"leaving\"]]"));
  EXPECT_EQ(run.events("closed").size(), 1u);
}

}  // namespace
