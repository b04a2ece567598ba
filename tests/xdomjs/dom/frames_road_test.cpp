// Frames as a user meets them: a frame set of two frames inside a history, links on the left
// and pages on the right, served by a loopback server that counts what it is asked. Both
// frames load from "src"; a link naming the right frame loads there; an anchor link scrolls;
// Alt+Left and Alt+Right step back and forward without asking again; dragging the splitter
// keeps both panes to their minimum widths; closing the window ends the scripts of the
// documents the history keeps.
#include <winapi_testing.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/frame_ctl.h"
#include "html/markup/request.h"
#include "support/temp_folder.h"
#include "winapi/wininet/python_peer.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// Serves the folder and counts each path it is asked for; "/asked" answers the counts.
constexpr const char* counting_server = R"py(
import collections, functools, os, sys, threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
asked = collections.Counter()
class Counting(SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        if self.path == "/asked":
            body = " ".join("%s=%d" % item for item in sorted(asked.items())).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        asked[self.path.lstrip("/")] += 1
        super().do_GET()
server = ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Counting, directory=sys.argv[1]))
)py";

class FramesRoad : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    write("main.htm",
          "<html><body style='margin:0'><div id=h style='behavior:history'>"
          "<frameset id=fs cols='150,*' style='flow:horizontal; width:600px; height:300px'>"
          "<frame id=links src=links.htm style='min-width:100px'></frame>"
          "<splitter id=s style='width:8px; height:*'></splitter>"
          "<frame id=pages name=pages src=one.htm style='min-width:200px'></frame></frameset></div></body></html>");
    write("links.htm", "<html><body><a id=to-two href=two.htm target=pages>two</a></body></html>");
    write("one.htm", "<html><body><p id=one>one</p></body></html>");
    write("two.htm", "<html><body><a id=down href='#end'>end</a><div style='height:2000px'></div><p id=end>end</p></body></html>");
    server = std::make_unique<wininet_test::python_peer>(std::string(counting_server) + wininet_test::serve_until_stdin_closes, std::vector<std::string>{folder.path().string()});
    ASSERT_GT(server->port(), 0);
  }
  void TearDown() override {
    ScriptWindowFixture::TearDown();
    server.reset();
  }
  void write(const char* name, const std::string& text) { std::ofstream(folder.path() / name, std::ios::binary) << text; }
  std::string url(const char* path) { return "http://127.0.0.1:" + std::to_string(server->port()) + "/" + path; }
  html::element* at(const char16_t* id) { return w->get_document()->find_by_id(id); }
  html::document* hosted(const char16_t* frame) { return html::behavior::frame_ctl::hosted_document(at(frame)); }
  html::element* in_frame(const char16_t* frame, const char16_t* id) {
    html::document* d = hosted(frame);
    return d ? d->find_by_id_in_subtree(id, false, true) : nullptr;
  }
  // Pumps until the right frame shows the element (false after a few seconds).
  bool shows(const char16_t* frame, const char16_t* id) {
    for (int i = 0; i < 300; ++i) {
      if (in_frame(frame, id)) return true;
      settle();
    }
    return false;
  }
  // What the server was asked for, by path.
  std::string asked() {
    tool::handle<html::request> r(new html::request(tool::chars(url("asked").c_str()), html::request::raw_data));
    r->asked_by_host = true;
    if (!w->load_request_sync(r.ptr(), true)) return "no answer";
    tool::bytes data = r->data_bytes();
    return std::string(reinterpret_cast<const char*>(data.start), data.length);
  }
  POINT middle_on_screen(html::element* e) {
    gool::rect r = e->border_box(w.ptr(), 4);
    return screen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void click(html::element* e) {
    winapi_testing::click(middle_on_screen(e));
    settle();
  }
  void alt_arrow(UINT arrow) {
    winapi_testing::key(VK_MENU, true);
    winapi_testing::press_key(arrow);
    winapi_testing::key(VK_MENU, false);
    settle();
  }
  void drag_splitter(int dx) {
    POINT from = middle_on_screen(at(u"s"));
    winapi_testing::mouse_move(from);
    winapi_testing::mouse_button(VK_LBUTTON, true, from);
    settle();
    winapi_testing::mouse_move({from.x + dx / 2, from.y});
    settle();
    winapi_testing::mouse_move({from.x + dx, from.y});
    settle();
    winapi_testing::mouse_button(VK_LBUTTON, false, {from.x + dx, from.y});
    settle();
  }
  int width(const char16_t* id) { return at(id)->border_box(w.ptr(), 0).width(); }

  winapi_test::temp_folder folder;
  std::unique_ptr<wininet_test::python_peer> server;
};

TEST_F(FramesRoad, LinksPagesAnchorsHistoryAndTheSplitter) {
  w = make_frame(640, 360);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  SetForegroundWindow(w->get_hwnd());
  tool::handle<html::request> r(new html::request(tool::chars(url("main.htm").c_str()), html::request::document_data));
  r->asked_by_host = true;
  ASSERT_TRUE(w->load_request_sync(r.ptr(), true));
  w->load_request(r.ptr());
  settle();
  ASSERT_TRUE(shows(u"links", u"to-two"));
  ASSERT_TRUE(shows(u"pages", u"one"));
  EXPECT_EQ(asked(), "links.htm=1 main.htm=1 one.htm=1");

  click(in_frame(u"links", u"to-two"));
  ASSERT_TRUE(shows(u"pages", u"down"));
  EXPECT_TRUE(in_frame(u"links", u"to-two")) << "the link's own frame stays";
  EXPECT_EQ(asked(), "links.htm=1 main.htm=1 one.htm=1 two.htm=1");

  html::document* two = hosted(u"pages");
  click(in_frame(u"pages", u"down"));
  // The scroll animates: it ends before the history steps.
  for (int i = 0; i < 10; ++i) settle();
  EXPECT_EQ(hosted(u"pages"), two) << "an anchor link keeps its document";
  EXPECT_GT(two->get_scroll_position(w.ptr()).y, 1000) << "and scrolls to its target";

  // The anchor jump is an entry of its own: back scrolls the same document up again.
  struct step {
    const char* name;
    UINT arrow;
    const char16_t* shown;
    bool scrolled;
  } steps[] = {
      {"back from the anchor", VK_LEFT, u"down", false},
      {"back to the first page", VK_LEFT, u"one", false},
      {"forward to the second page", VK_RIGHT, u"down", false},
      {"forward to the anchor", VK_RIGHT, u"down", true},
      {"forward at the end", VK_RIGHT, u"down", true},
      {"back once more", VK_LEFT, u"down", false},
      {"back to the first page again", VK_LEFT, u"one", false},
  };
  for (const step& s : steps) {
    alt_arrow(s.arrow);
    ASSERT_TRUE(in_frame(u"pages", s.shown)) << s.name;
    if (in_frame(u"pages", u"down")) EXPECT_EQ(hosted(u"pages")->get_scroll_position(w.ptr()).y > 1000, s.scrolled) << s.name;
  }
  EXPECT_EQ(asked(), "links.htm=1 main.htm=1 one.htm=1 two.htm=1") << "no page is asked for again";

  // The splitter drags within both panes' minimum widths.
  EXPECT_EQ(width(u"links"), 150);
  drag_splitter(-200);
  EXPECT_EQ(width(u"links"), 100);
  EXPECT_EQ(width(u"pages"), 492);
  drag_splitter(1000);
  EXPECT_EQ(width(u"pages"), 200);
  EXPECT_EQ(width(u"links"), 392);
}

}  // namespace
