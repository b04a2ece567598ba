// Windows, dialogs and loads started by a remote document's scripts (a page a loopback HTTP
// server serves, and a data: page it opens): their documents are remote too, their local URLs
// are refused as the page's navigations are, and the window-level native objects (the runner's
// "velko") and "@sys" beyond its errors are not offered to them; the application's own pages
// keep all of it.
#include <winapi_testing.h>

#include <cstdlib>

#include "api/named_passport.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "winapi/wininet/python_peer.h"
#include "xdomjs/modules/window_script_fixture.h"
#include "xdomjs/uv/sys_page.h"

namespace {

constexpr const char* folder_server = R"py(
import functools, os, sys, threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
class Quiet(SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=sys.argv[1]))
)py";

// A window-level native object that publishes the passport "velko", as the runner's does.
class velko_like_ctl : public html::ctl {
public:
  void* get_passport(html::view*, html::element*) override {
    static trovex::om::named_passport passport("velko", {}, {});
    return passport.current();
  }
};

class WindowOrigin : public WindowScriptFixture {
protected:
  void SetUp() override {
    WindowScriptFixture::SetUp();
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    local = write_page("local.htm", "<html><body><p id=local>local</p></body></html>");
    write_page("remote.htm", "<html><body><p id=remote>remote</p><script>var log = [];</script></body></html>");
    server = std::make_unique<wininet_test::python_peer>(std::string(folder_server) + wininet_test::serve_until_stdin_closes,
                                                          std::vector<std::string>{folder.string()});
    ASSERT_GT(server->port(), 0);
  }
  void TearDown() override {
    WindowScriptFixture::TearDown();
    server.reset();
  }
  // The page of the case in the fixture's window, with the velko-like object attached.
  void open(bool remote) {
    w = make_frame(400, 300);
    ShowWindow(w->get_hwnd(), SW_SHOW);
    std::string url = remote ? "http://127.0.0.1:" + std::to_string(server->port()) + "/remote.htm"
                             : "file://" + (folder / "remote.htm").string();
    tool::handle<html::request> r(new html::request(tool::chars(url.c_str()), html::request::document_data));
    r->asked_by_host = true;
    ASSERT_TRUE(w->load_request_sync(r.ptr(), true)) << url;
    w->load_request(r.ptr());
    settle();
    ASSERT_NE(w->get_document()->find_by_id(u"remote"), nullptr) << url;
    ASSERT_EQ(w->get_document()->is_remote(), remote);
    w->add_window_ctl(tool::handle<html::ctl>(new velko_like_ctl).ptr());
  }
  // Every window of the case closed, the page's the last.
  void close_all() {
    for (const tool::handle<html::view>& v : html::registered_views())
      if (v.ptr() != w.ptr() && IsWindow(v->get_hwnd())) DestroyWindow(v->get_hwnd());
    w->unload_document(true);
    DestroyWindow(w->get_hwnd());
    pump();
    w = nullptr;
  }
  static bool shows(html::view* v, const char16_t* id) {
    return v && v->get_document() && v->get_document()->find_by_id(id) != nullptr;
  }

  std::string local;
  std::unique_ptr<wininet_test::python_peer> server;
};

TEST_F(WindowOrigin, ARemotePagesWindowsDialogsAndLoadsAreRemoteAndGetNoLocalUrl) {
  for (bool remote : {true, false}) {
    SCOPED_TRACE(remote ? "remote page" : "the application's page");
    open(remote);
    EXPECT_EQ(eval("['velko' in Window.this, typeof Window.this.velko].join()"), remote ? "false,undefined" : "true,object");

    // A window of inline markup, and one of a data: page that opens a local one.
    eval("var inline = new Window({html: '<p id=inline>i</p>', width: 80, height: 60}); 1");
    tool::handle<html::view> inline_window = newest_window();
    ASSERT_TRUE(shows(inline_window.ptr(), u"inline"));
    EXPECT_EQ(inline_window->get_document()->is_remote(), remote);
    EXPECT_EQ(eval_in(inline_window.ptr(), "'velko' in Window.all[0]"), remote ? "false" : "true");
    eval("var data = new Window({url: 'data:text/html,<p id=data>d</p>', width: 80, height: 60}); 1");
    tool::handle<html::view> data_window = newest_window();
    ASSERT_TRUE(shows(data_window.ptr(), u"data"));
    EXPECT_EQ(data_window->get_document()->is_remote(), remote);
    eval_in(data_window.ptr(), ("new Window({url: '" + local + "', width: 80, height: 60}); 1").c_str());
    EXPECT_EQ(shows(newest_window().ptr(), u"local"), !remote) << "a local page from the data: page";
    eval(("var direct = new Window({url: '" + local + "', width: 80, height: 60}); 1").c_str());
    EXPECT_EQ(shows(newest_window().ptr(), u"local"), !remote) << "a local page from the page";

    // Dialogs: a local URL, inline markup, the message box.
    std::string dialog_remote = "unset";
    post_step([&] {
      settle_inside();
      tool::handle<html::view> dialog = newest_window();
      dialog_remote = dialog->get_document()->is_remote() ? "remote" : "local";
      eval_in(dialog.ptr(), "Window.this.close('closed')");
    });
    EXPECT_EQ(eval("Window.this.modal({html: '<p>d</p>'})"), "closed");
    EXPECT_EQ(dialog_remote, remote ? "remote" : "local");
    post_step([&] {
      settle_inside();
      eval_in(newest_window().ptr(), "Window.this.close('closed')");
    });
    EXPECT_EQ(eval(("Window.this.modal({url: '" + local + "'})").c_str()),
              remote ? "TypeError: file not found: " + local : std::string("closed"));
    post_step([&] {
      settle_inside();
      tool::handle<html::view> box = newest_window();
      dialog_remote = box->get_document()->is_remote() ? "remote" : "local";
      PostMessageW(box->get_hwnd(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(eval("String(Window.this.modal({content: 'a box'}))"), "undefined");
    EXPECT_EQ(dialog_remote, remote ? "remote" : "local") << "the message box";

    // "load" into another window is the page's navigation.
    eval(("inline.load('" + local + "'); 1").c_str());
    EXPECT_EQ(shows(inline_window.ptr(), u"local"), !remote);

    close_all();
  }
}

// "@sys" in a page the server serves, and in a data: page that page opens, exports only "Error"
// whatever option 8 says; the application's pages get every group the option gives.
TEST_F(WindowOrigin, ARemotePageAndTheDataPageItOpensGetOnlyTheSystemErrors) {
  script_test::features_option every(15);
  for (bool remote : {true, false}) {
    SCOPED_TRACE(remote ? "remote page" : "the application's page");
    open(remote);
    eval("new Window({url: 'data:text/html,<p id=data>d</p>', width: 80, height: 60}); 1");
    tool::handle<html::view> data_window = newest_window();
    ASSERT_TRUE(shows(data_window.ptr(), u"data"));
    for (html::view* v : {static_cast<html::view*>(w.ptr()), data_window.ptr()})
      EXPECT_EQ(sys_test::export_names(qjs::context_of(v->get_document())->engine_context()),
                remote ? "Error" : sys_test::every_sys_name);
    close_all();
  }
}

}  // namespace
