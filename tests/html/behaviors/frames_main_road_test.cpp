// Frames as a user meets them, against Python's http.server on loopback, by the view's own mouse
// and key entries: a frame set of two frames inside a history (links left, pages right); a
// settings form opened in the right frame by a link (text, check box, date, time, radios,
// select) submits by GET, URL-encoded and multipart POST into the frame its "target" names,
// and its reset button gives the first values back; a step back ends an anchor's smooth scroll.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/frame_ctl.h"
#include "html/dom/document.h"
#include "html/layout/layout_fixture.h"
#include "html/net/net_fixture.h"
#include "html/view/request_fixture.h"
#include "html/view/view.h"
#include "support/strings.h"
#include "winapi_testing.h"

namespace {

// Serves the pages and answers a submission with a page naming its method, encoding and fields.
const char site_server[] = R"py(
import email, email.policy, html
from urllib.parse import parse_qsl

pages = {
    "/links.htm": "<a id=two href=two.htm target=pages>Two</a><br><a id=settings href=form.htm target=pages>Settings</a>",
    "/one.htm": "<p id=one>one</p>",
    "/two.htm": "<p id=two>two</p><a id=down href='#far'>down</a><div style='height:1500px'></div><p id=far>far</p>",
    "/form.htm": "<form id=f action=/answer method=%(method)s enctype='%(enctype)s' target=%(target)s>"
                 "<input id=name name=name value=Ada><input id=check type=checkbox name=check checked>"
                 "<input type=date name=day value=2026-12-28><input type=time name=at value=09:30>"
                 "<input type=radio name=size value=s><input id=big type=radio name=size value=l checked>"
                 "<select id=color name=color><option>red</option><option selected>blue</option></select>"
                 "<button id=send type=submit>Send</button><button id=undo type=reset>Undo</button></form>",
}

class Site(BaseHTTPRequestHandler):
    def send(self, text):
        data = ("<html><body>%s</body></html>" % text).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def answer(self, kind, fields):
        self.send("<p id=answer>%s</p>" % html.escape("|".join([self.command, kind] + ["%s=%s" % f for f in fields])))

    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path == "/answer":
            self.answer("-", parse_qsl(query, keep_blank_values=True))
        elif path in pages:
            self.send(pages[path] % {"method": "get", "enctype": "x", "target": "_self"})
        elif path.startswith("/form-"):
            method, enctype, target = path[6:-4].split(",")
            self.send(pages["/form.htm"] % {"method": method, "enctype": enctype, "target": target})
        else:
            self.send_error(404)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length") or 0))
        kind = self.headers.get("Content-Type", "")
        if kind.startswith("multipart/form-data"):
            head = ("Content-Type: %s\r\nMIME-Version: 1.0\r\n\r\n" % kind).encode("ascii")
            message = email.message_from_bytes(head + body, policy=email.policy.HTTP)
            fields = [(p.get_param("name", header="content-disposition"), p.get_payload(decode=True).decode("utf-8"))
                      for p in message.iter_parts()]
            self.answer("multipart", fields)
        else:
            self.answer(kind, parse_qsl(body.decode("ascii"), keep_blank_values=True))

serve(Site, float(sys.argv[1]))
)py";

// The right frame has two names: the tests find it by its id "right", while links and forms reach
// it by the name "pages" in their target. The src values are relative and resolve against the
// address SetUp gives the page. That address, /main.htm, is a base only, since the server has no
// such page and would answer it with 404.
const char main_page[] =
    "<div id=h style='behavior:history'>"
    "<frameset id=fs cols='150,*' style='flow:horizontal; width:600px; height:300px; margin:0; padding:0'>"
    "<frame id=left src=links.htm style='min-width:80px'></frame>"
    "<splitter id=s style='width:10px; height:*'></splitter>"
    "<frame id=right name=pages src=one.htm style='min-width:120px'></frame>"
    "</frameset></div>";

class FramesMainRoad : public net_test::net_fixture {
protected:
  void SetUp() override {
    net_fixture::SetUp();
    html::register_builtin_behaviors();
    // The script leans on the prelude put before it for BaseHTTPRequestHandler, serve and sys,
    // which it uses without importing them. The "60" reaches it as sys.argv[1], the second
    // argument of serve.
    server = std::make_unique<wininet_test::python_peer>(std::string(wininet_test::peer_prelude) + site_server,
                                                         std::vector<std::string>{"60"});
    // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs, so
    // TearDown has to cope with a page that was never laid out.
    ASSERT_GT(server->port(), 0);
    origin = "http://127.0.0.1:" + std::to_string(server->port());
    page = layout_test::lay_out(std::string("<html><body style='margin:0'>") + main_page + "</body></html>", 640, 320,
                                view.ptr(), origin + "/main.htm");
    view->current_document = page.doc;
    // The left frame reads "two" although it holds links.htm: shown gives the first id in the
    // body, and there that is the link "two", not the page two.htm.
    ASSERT_TRUE(wait_for([&] { return shown(u"right") == "one" && shown(u"left") == "two"; })) << state();
  }
  // The view's reference to the document goes first, then the page itself, and both before the
  // base fixture is torn down. The server is a member and lives on until the fixture is destroyed.
  void TearDown() override {
    view->current_document.reset();
    page = {};
    net_fixture::TearDown();
  }

  void settle() {
    // One round can post more work for the next, so rounds repeat until nothing is queued or
    // pending. The limit of 64 keeps a page that posts without end from hanging the test.
    for (int i = 0; i < 64 && (!view->posted_events.is_empty() || view->count_pending() || !view->posted_functors.is_empty()); ++i) {
      view->drain_posted(false);
      view->update(false);
    }
    // Animations take one step per call, to the view's present time. A smooth scroll therefore
    // moves on only as settle is called again, which is what wait_for does.
    view->step_animations(view->get_time());
    view->update(false);
  }
  // Settles before each check, so the condition sees the view with its posted work done. The d
  // here is the inherited member; in, shown and hosted work on documents, and the first two have a
  // local d of their own.
  bool wait_for(const std::function<bool()>& done, int limit_ms = 5000) {
    return tool::async::testing::pump_until(d.ptr(), [&] {
      settle();
      return done();
    }, limit_ms);
  }
  html::document* hosted(const char16_t* frame) const { return html::behavior::frame_ctl::hosted_document(page.by_id(frame)); }
  // Looks the element up afresh in whatever document the frame holds now, and gives null when
  // there is no document or no such id. A pointer from here should not be kept across a load into
  // that frame.
  html::element* in(const char16_t* frame, const char16_t* id) const {
    html::document* d = hosted(frame);
    return d ? d->find_by_id_in_subtree(id, false, true) : nullptr;
  }
  // The id of the first element of the frame's document, "" for none.
  std::string shown(const char16_t* frame) const {
    html::document* d = hosted(frame);
    html::element* body = d ? d->get_body() : nullptr;
    // Only direct children of the body count, and those without an id are passed over: the form
    // page reads "f", the answer page "answer".
    for (html::element* e = body ? body->get_first_element_child() : nullptr; e; e = e->get_next_element_sibling()) {
      tool::ustring id;
      if (e->attributes.try_get(html::attribute::id_id, id)) return test_support::ascii(id.to_slice());
    }
    return "";
  }
  std::string state() const { return "left " + shown(u"left") + ", right " + shown(u"right"); }
  // Empty as long as the right frame shows a page without an "answer" element, so a non-empty text
  // means that the reply has arrived.
  std::string answer() const {
    html::element* a = in(u"right", u"answer");
    return a ? test_support::utf8(a->get_text()) : "";
  }
  gool::point middle(html::element* e) const {
    gool::rect r = e->border_box(view.ptr(), 4);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void click(html::element* e) {
    // A fatal assertion leaves only this helper: the test is marked failed, but its next lines
    // still run.
    ASSERT_TRUE(e);
    gool::point p = middle(e);
    view->on_mouse(2, 0, 0, p, 4);
    view->on_mouse(4, 1, 0, p, 4);
    view->on_mouse(3, 1, 0, p, 4);
    settle();
  }
  // The keys are given by number: history_test.cpp has 263 with this modifier stepping back and
  // 262 stepping forward.
  void alt_arrow(int key) {
    const uint32_t alt = 0x4;
    view->on_key(0, uint32_t(key), alt, 0);
    view->on_key(1, uint32_t(key), alt, 0);
    settle();
  }

  tool::handle<layout_test::text_view> view{new layout_test::text_view()};
  layout_test::laid_out page;
  std::unique_ptr<wininet_test::python_peer> server;
  std::string origin;
};

// A step back while an anchor's smooth scroll is still under way ends the scroll at the place
// the history gives back (the scroll went on to the anchor before). The steps through pages,
// the anchor's own entry and the splitter in a real window: `FramesRoad` (tests/xdomjs/dom).
TEST_F(FramesMainRoad, AStepBackDuringAnAnchorsSmoothScrollEndsIt) {
  click(in(u"left", u"two"));
  ASSERT_TRUE(wait_for([&] { return shown(u"right") == "two"; })) << state();
  // Both lambdas ask for the hosted document at each call, as a step through the history may
  // exchange it.
  auto scrolled = [&] { return hosted(u"right")->get_scroll_position(view.ptr()).y; };
  auto still = [&] { return !hosted(u"right")->find_scroll_animator(); };
  click(in(u"right", u"down"));
  // Without a scroll still running here, the step back would have nothing to end and the test
  // would prove nothing.
  EXPECT_FALSE(still()) << "the anchor's scroll animates";
  alt_arrow(263);
  // Both conditions are needed: the position can be 0 while the scroll has barely begun, and the
  // animator is also gone once the scroll has reached its anchor.
  EXPECT_TRUE(wait_for([&] { return still() && scrolled() == 0; })) << "at " << scrolled();
  // The step undoes the jump to the anchor, not the load of the page, so two.htm stays.
  EXPECT_EQ(shown(u"right"), "two");
}

TEST_F(FramesMainRoad, TheSettingsFormSubmitsIntoItsTargetAndResets) {
  // The answers list the fields in document order. The date and time go out longer than written,
  // 09:30 as 09:30:00+00:00, the valueless check box as "true", an option as its text, and the
  // nameless button not at all. As parse_qsl turns a bare plus into a space, the plus signs show
  // that the URL-encoded forms escaped them.
  struct submission {
    const char* method;
    const char* enctype;
    std::string answer;
  } cases[] = {
      {"get", "x", "GET|-|name=Ada|check=true|day=2026-12-28+00:00|at=09:30:00+00:00|size=l|color=blue"},
      {"post", "application/x-www-form-urlencoded", "POST|application/x-www-form-urlencoded;charset=utf-8|name=Ada|check=true|day=2026-12-28+00:00|at=09:30:00+00:00|size=l|color=blue"},
      {"post", "multipart/form-data", "POST|multipart|name=Ada|check=true|day=2026-12-28+00:00|at=09:30:00+00:00|size=l|color=blue"},
  };
  for (const submission& c : cases) {
    // For the third case this is /form-post,multipart/form-data,pages.htm. The server cuts
    // "/form-" and ".htm" off and splits the rest at the commas into method, encoding and target.
    std::string form = std::string("/form-") + c.method + "," + c.enctype + ",pages.htm";
    html::element* settings = in(u"left", u"settings");
    ASSERT_TRUE(settings);
    settings->attributes.set(html::attribute::id_href, tool::ustring::construct_utf8(request_test::bytes_of(origin + form)));
    click(settings);
    // The frame still shows the previous case's answer at this point, and that page has no "send",
    // so finding one means that the new form is in. The form page in turn has no "answer", so the
    // wait below cannot pick up an old reply.
    ASSERT_TRUE(wait_for([&] { return in(u"right", u"send") != nullptr; })) << c.enctype << ": " << state();
    click(in(u"right", u"send"));
    EXPECT_TRUE(wait_for([&] { return !answer().empty(); })) << c.enctype;
    EXPECT_EQ(answer(), c.answer) << c.enctype;
  }

  // Reset gives the first values back after the user changed them.
  click(in(u"left", u"settings"));
  // The link still carries the address set by the last case, so this opens the multipart form
  // anew.
  ASSERT_TRUE(wait_for([&] { return in(u"right", u"undo") != nullptr; }));
  html::element* name = in(u"right", u"name");
  click(name);
  // Getting "Ada!" needs the caret behind the last letter, where the click in the middle of the
  // box has to leave it.
  view->on_key(2, u'!', 0, -1);
  // The box starts out checked, so this click turns it off, and the "true" expected at the end is
  // a value given back.
  click(in(u"right", u"check"));
  tool::value typed;
  // Read before the reset to show that the typing took effect; otherwise an untouched field would
  // pass the check for "Ada" as well.
  view->get_element_value(name, typed);
  EXPECT_EQ(test_support::utf8(typed.to_string()), "Ada!");
  click(in(u"right", u"undo"));
  tool::value name_value, check_value;
  view->get_element_value(name, name_value);
  view->get_element_value(in(u"right", u"check"), check_value);
  EXPECT_EQ(test_support::utf8(name_value.to_string()), "Ada");
  EXPECT_EQ(test_support::utf8(check_value.to_string()), "true");
}

}  // namespace
