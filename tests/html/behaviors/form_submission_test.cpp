// Form submissions against Python's http.server on loopback: the server reads queries and
// URL-encoded bodies with urllib.parse.parse_qsl and multipart bodies with the email package,
// and answers a page naming each field, read back from the frame the form's "target" chose.
// Methods, encodings, upload files, actions, targets, non-ASCII names and values, a slow and
// a closing server.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "frame_page.h"
#include "html/behaviors/form_ctl.h"
#include "html/net/net_fixture.h"
#include "support/temp_folder.h"
#include "tool/value/value_items.h"

namespace {

using frame_test::frame_page;
using frame_test::page_host;

// Submits forms from a frame two levels down and compares what a server understood with what the
// form held. The script turns each request into one line, "METHOD|kind|name=value|...", in a
// paragraph with the id "answer". SetUp starts it, open() builds the frames around a form, and
// submit() sends the form and pumps the dispatcher until that paragraph shows in the target's
// document. Names such as serve, sys and urlsplit come from the prelude that SetUp puts in front
// of the script.
const char answer_server[] = R"py(
import email, email.policy, html
from urllib.parse import parse_qsl

def text(b):
    return b.decode("utf-8", "surrogateescape").encode("utf-8", "surrogateescape").decode("utf-8")

class Answer(BaseHTTPRequestHandler):
    def answer(self, kind, fields):
        shown = "|".join([self.command, kind] + ["%s=%s" % f for f in fields])
        data = ("<html><body><p id=answer>%s</p></body></html>" % html.escape(shown)).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.startswith("/close"):
            self.close_connection = True
            return
        if self.path.startswith("/slow"):
            time.sleep(1)
        self.answer("-", parse_qsl(urlsplit(self.path).query, keep_blank_values=True))

    def do_POST(self):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n)
        kind = self.headers.get("Content-Type", "")
        if kind.startswith("multipart/form-data"):
            head = ("Content-Type: %s\r\nMIME-Version: 1.0\r\n\r\n" % kind).encode("ascii")
            message = email.message_from_bytes(head + body, policy=email.policy.HTTP)
            fields = []
            for part in message.iter_parts():
                name = text(part.get_param("name", header="content-disposition").encode("utf-8", "surrogateescape"))
                value = part.get_payload(decode=True).decode("utf-8")
                if part.get_filename():
                    value = "file:%s:%s:%s" % (text(part.get_filename().encode("utf-8", "surrogateescape")),
                                               part.get_content_type(), value)
                fields.append((name, value))
            self.answer("multipart", fields)
        elif self.path.startswith("/count"):
            self.answer(kind, [("fields", str(len(parse_qsl(body.decode("ascii"), keep_blank_values=True))))])
        else:
            self.answer(kind, parse_qsl(body.decode("ascii"), keep_blank_values=True))

serve(Answer, float(sys.argv[1]))
)py";

// Keys in host.pages are full addresses under this base. Since it is a file: address, a relative
// action such as "submit.htm" in the form's page becomes a file: address too.
const std::string form_base = "file:///app/";

// A file field as a host's control would be: kind 24, its value the path of the file to upload.
class upload_field : public html::ctl {
public:
  explicit upload_field(std::u16string path) : path_(std::move(path)) {}
  int get_type() const override { return html::behavior::control_type::file_field; }
  bool get_value(html::view*, html::element*, tool::value& out) override {
    // The units mark the string as a file to upload. The same kind of path from a plain input has
    // no such mark and is sent as an ordinary text field, which the "a path set as text" row
    // checks.
    out = tool::value::make_string(tool::wchars(path_.data(), path_.size()), html::behavior::form_ctl::file_units);
    return true;
  }

private:
  std::u16string path_;
};

class FormSubmission : public net_test::net_fixture {
protected:
  void SetUp() override {
    net_fixture::SetUp();
    // The one argument, "30", reaches the script as sys.argv[1] and is handed to serve as a
    // number.
    server = std::make_unique<wininet_test::python_peer>(std::string(wininet_test::peer_prelude) + answer_server,
                                                         std::vector<std::string>{"30"});
    // A fatal failure in SetUp keeps the test body from running, so no test builds addresses from
    // a port that is not there.
    ASSERT_GT(server->port(), 0);
    origin = "http://127.0.0.1:" + std::to_string(server->port());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // form uploads it. No newline is written, and the expected answer ends right after the text.
    std::ofstream(folder.path() / "note.txt") << "upload Grüße";
  }

  // The main page: the form's frame inside the frame "outer", beside the frames "right" and
  // "byid", each showing a page of its own until an answer replaces it.
  std::unique_ptr<frame_page> open(const std::string& form) {
    // The form sits in "inner", inside "outer", inside the main page. With this depth the form's
    // own frame, "_parent" and "_top" are three different places, so a mix-up between them shows.
    host.pages[form_base + "outer.htm"] = "<p id=c>outer</p><frame id=inner src=form.htm></frame>";
    host.pages[form_base + "form.htm"] = form;
    host.pages[form_base + "blank.htm"] = "<p id=a>blank</p>";
    auto p = std::make_unique<frame_page>(
        host, form_base + "main.htm",
        "<frame id=outer src=outer.htm></frame><frame id=right name=right src=blank.htm></frame>"
        "<frame id=byid src=blank.htm></frame>");
    p->view->loader = nullptr;
    return p;
  }
  static html::document* inner(frame_page& p) {
    // Looked up afresh on each call, because an answer may replace the document of "outer" and its
    // frames with it. A missing step gives null, so the tests assert the result before they
    // submit.
    html::document* outer = p.hosted(u"outer");
    html::element* frame = outer ? outer->find_by_id_in_subtree(u"inner", false, true) : nullptr;
    return frame ? html::behavior::frame_ctl::hosted_document(frame) : nullptr;
  }
  // Where each target shows its answer.
  static html::document* shown_in(frame_page& p, const std::string& where) {
    // The document is fetched by name each time, as the answer arrives in a new one. A name other
    // than the four tested here or below falls to "byid".
    if (where == "view") return p.view->get_document();
    if (where == "outer") return p.hosted(u"outer");
    if (where == "inner") return inner(p);
    return p.hosted(where == "right" ? u"right" : u"byid");
  }
  static std::string answer_in(html::document* d) {
    // No document and a document without the paragraph both give "", so a frame still on blank.htm
    // reads as not yet answered.
    html::element* answer = d ? d->find_by_id_in_subtree(u"answer", false, true) : nullptr;
    return answer ? test_support::utf8(answer->get_text()) : "";
  }
  // Submits the form and waits for the answer to show where the target sends it; "" when none
  // came within the bound.
  std::string submit(frame_page& p, const std::string& where, int limit_ms = 5000) {
    html::element* form = inner(p)->find_by_id_in_subtree(u"f", false, true);
    auto* control = form_control(form);
    // A text of its own, not "", so that the rows expecting no submission cannot pass just because
    // the form's control was not found.
    if (!control) return "no form";
    control->submit(p.view.ptr(), form, form);
    std::string seen;
    // The first non-empty text ends the wait. A frame that already shows an answer would satisfy
    // this at once with the old text, so the target has to be without one when submit() is called.
    tool::async::testing::pump_until(d.ptr(), [&] {
      p.settle();
      seen = answer_in(shown_in(p, where));
      return !seen.empty();
    }, limit_ms);
    return seen;
  }
  static html::behavior::form_ctl* form_control(html::element* e) {
    // An element's controls form a linked list; the first one that is a form_ctl is taken, and a
    // null element gives null.
    for (html::ctl* b = e ? e->behaviors.ptr() : nullptr; b; b = b->next.ptr())
      if (auto* f = dynamic_cast<html::behavior::form_ctl*>(b)) return f;
    return nullptr;
  }

  // Members are initialised in the order they are declared, so the handle must stay above the
  // reference that is bound to its object.
  tool::handle<page_host> held_host{new page_host()};
  page_host& host = *held_host;
  winapi_test::temp_folder folder;
  std::unique_ptr<wininet_test::python_peer> server;
  std::string origin;
};

TEST_F(FormSubmission, MethodsEncodingsAndFiles) {
  // The second value holds "&" and "=" on purpose. Sent unescaped, it would be split by parse_qsl
  // into "日本語 €" and a further field with an empty name and the value "?".
  const std::string fields =
      "<input name=a value='1 2'><input name='Grüße' value='日本語 €&amp;=?'><input type=checkbox name=agree value=yes checked>"
      "<select name=size><option>S</option><option selected>M</option></select><textarea name=notes>two words</textarea>";
  // The fields as the server reads them, the same for each encoding. An option without a value
  // attribute sends its text, here "M".
  const std::string sent = "a=1 2|Grüße=日本語 €&=?|agree=yes|size=M|notes=two words";
  struct method_case {
    const char* name;
    std::string attributes;
    std::string extra;  // more fields
    // Matched exactly. An uploaded file reads "file:", its name, its content type and its text,
    // joined by colons; for a missing file the request is still multipart, but there is no upload
    // pair at all.
    std::string answer;
  } cases[] = {
      {"GET by default", "", "", "GET|-|" + sent},
      {"post is a URL-encoded POST", "method=post", "",
       "POST|application/x-www-form-urlencoded;charset=utf-8|" + sent},
      {"POST in upper case is a GET", "method=POST", "", "GET|-|" + sent},
      {"multipart", "method=post enctype='multipart/form-data'", "", "POST|multipart|" + sent},
      {"multipart without post is still a POST", "enctype='multipart/form-data'", "", "POST|multipart|" + sent},
      {"a file field makes any form a multipart POST", "", "<span id=up name=upload></span>",
       "POST|multipart|" + sent + "|upload=file:note.txt:text/plain:upload Grüße"},
      {"a missing upload file is left out", "", "<span id=gone name=upload></span>", "POST|multipart|" + sent},
      {"a path set as text goes as text", "method=post enctype='multipart/form-data'",
       "<input name=upload value='/tmp/note.txt'>", "POST|multipart|" + sent + "|upload=/tmp/note.txt"},
      {"the submitter and undefined items", "", "<input type=radio name=r value=x><button name=b>B</button>",
       "GET|-|" + sent},
  };
  for (const method_case& c : cases) {
    auto p = open("<form id=f action='" + origin + "/submit' target=right " + c.attributes + ">" + fields + c.extra + "</form>");
    ASSERT_TRUE(inner(*p)) << c.name;
    // The spans exist only in the rows that add them. Their controls must be attached before the
    // submission, as it is the control that makes a plain span a file field.
    if (html::element* up = inner(*p)->find_by_id_in_subtree(u"up", false, true))
      up->attach_behavior(p->view.ptr(), new upload_field(folder.wide("note.txt")));
    if (html::element* gone = inner(*p)->find_by_id_in_subtree(u"gone", false, true))
      gone->attach_behavior(p->view.ptr(), new upload_field(folder.wide("missing.txt")));
    EXPECT_EQ(submit(*p, "right"), c.answer) << c.name;
  }
}

TEST_F(FormSubmission, ActionsAndTargets) {
  struct target_case {
    const char* name;
    std::string action;  // "" for none
    std::string target;
    std::string where;  // "" when nothing may be submitted
  } cases[] = {
      {"a frame by name", "/submit", "right", "right"},
      {"a frame by id", "/submit", "byid", "byid"},
      {"no target: the frame showing the form", "/submit", "", "inner"},
      {"a target naming no frame falls back to that frame", "/submit", "nowhere", "inner"},
      {"_parent: the frame holding the form's frame's document", "/submit", "_parent", "outer"},
      {"_top: the view's document", "/submit", "_top", "view"},
      {"a file: action is not submitted", "file:///app/submit", "right", ""},
      {"a relative action in a file document is not submitted", "submit.htm", "right", ""},
      {"httpx: is not submitted", "httpx://127.0.0.1/submit", "right", ""},
  };
  for (const target_case& c : cases) {
    // Only actions starting with "/" get the server's origin; the others are used as written, so
    // "submit.htm" stays relative.
    std::string action = c.action.starts_with("/") ? origin + c.action : c.action;
    auto p = open("<form id=f action='" + action + "' target='" + c.target + "'><input name=a value=1></form>");
    ASSERT_TRUE(inner(*p)) << c.name;
    // Opening the page has already asked the host for its frames' pages. Once cleared, the list
    // holds just what the submission asks for.
    host.asked.clear();
    if (c.where.empty()) {
      // Nothing is expected to come, so this wait runs to its limit; hence the short one.
      EXPECT_EQ(submit(*p, "right", 300), "") << c.name;
      EXPECT_TRUE(host.asked.empty()) << c.name << ": " << (host.asked.empty() ? "" : host.asked[0]);
      // "a" is the id of the paragraph in blank.htm.
      EXPECT_EQ(p->shown(u"right"), "a") << c.name;
    } else {
      EXPECT_EQ(submit(*p, c.where), "GET|-|a=1") << c.name;
    }
  }
}

TEST_F(FormSubmission, HttpsIsSubmitted) {
  auto p = open("<form id=f action='https://127.0.0.1:1/submit' target=right><input name=a value=1></form>");
  // The host itself supplies this page, so the check is that an https: action is let through, not
  // which fields it carries.
  host.pages["https://127.0.0.1:1/submit"] = "<p id=answer>secure</p>";
  EXPECT_EQ(submit(*p, "right"), "secure");
}

TEST_F(FormSubmission, SlowAndClosingServers) {
  auto p = open("<form id=f action='" + origin + "/close' target=right><input name=a value=1></form>");
  // The handler for /close returns without writing a response.
  EXPECT_EQ(submit(*p, "right", 1500), "");
  EXPECT_EQ(p->shown(u"right"), "a") << "the frame keeps its page";

  // A slow answer is overtaken by the next submission into the same frame.
  html::element* form = inner(*p)->find_by_id_in_subtree(u"f", false, true);
  form->attributes.set(html::attribute_id_of_cstr("action"), tool::ustring::construct_utf8(test_support::as_bytes(origin + "/slow")));
  // Sent directly, since the helper would wait here for the slow answer instead of letting the
  // next submission overtake it.
  form_control(form)->submit(p->view.ptr(), form, form);
  form->attributes.set(html::attribute_id_of_cstr("action"), tool::ustring::construct_utf8(test_support::as_bytes(origin + "/fast")));
  EXPECT_EQ(submit(*p, "right"), "GET|-|a=1");
  // The condition is false each time, so the pump runs its full 1500 ms, longer than the one
  // second the server sleeps, and a late answer has time to arrive.
  tool::async::testing::pump_until(d.ptr(), [&] { return p->settle(), false; }, 1500);
  EXPECT_EQ(answer_in(p->hosted(u"right")), "GET|-|a=1");
  // Both answers have the same text, "GET|-|a=1"; the address is what tells them apart.
  EXPECT_EQ(std::string(p->hosted(u"right")->get_url().href.c_str()), origin + "/fast") << "the slow answer came too late";
}

TEST_F(FormSubmission, AHundredThousandFieldsArePosted) {
  auto p = open("<form id=f action='" + origin + "/count' method=post target=right></form>");
  html::element* form = inner(*p)->find_by_id_in_subtree(u"f", false, true);
  tool::value data = tool::value::make_map();
  // The keys run from "n0" to "n99999", all different, so no item overwrites another in the map.
  for (int i = 0; i < 100000; ++i) {
    std::string n = std::to_string(i);
    tool::set_item(data, tool::value::make_string(tool::ustring::construct_utf8(test_support::as_bytes("n" + n)).to_slice()),
                   tool::value::make_string(tool::ustring::construct_utf8(test_support::as_bytes(n)).to_slice()));
  }
  // The data goes straight to the sending step, so the form needs no inputs.
  form_control(form)->perform_submission(p->view.ptr(), form, data);
  std::string seen;
  tool::async::testing::pump_until(d.ptr(), [&] {
    p->settle();
    return !(seen = answer_in(p->hosted(u"right"))).empty();
  }, 15000);
  // For /count the server replies with the number of fields instead of listing them, which keeps
  // the answer page small.
  EXPECT_EQ(seen, "POST|application/x-www-form-urlencoded;charset=utf-8|fields=100000");
}

}  // namespace
