// Delivering a completed request on the view's thread: who takes it (the issuing view, the
// callbacks, the host, the requesting element, the document), the requester's states, and
// markup put into elements, UTF-16 input included.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "request_fixture.h"

namespace {

using html::request;
using request_test::test_view;

// A view that records the document requests it is asked to load.
class loading_view : public test_view {
public:
  using test_view::test_view;
  bool load_request(request* r) override {
    loaded.push_back(r->url.c_str());
    return true;
  }
  std::vector<std::string> loaded;
};

// A behavior that takes part in arriving data and notes where it was offered.
class arrival_behavior : public html::ctl {
public:
  // The behavior keeps a bare pointer to the log, so it must be detached before the string goes.
  arrival_behavior(std::string* log, const char* name) : log_(log), name_(name) { subscriptions = subscription_data; }
  bool on_data_arrived(html::view*, html::element* e, request*) override {
    *log_ += name_ + "@" + dom_test::label(e) + " ";
    // Declining lets the offer travel on to the parent element.
    return false;
  }

private:
  std::string* log_;
  std::string name_;
};

struct delivery_fixture {
  tool::handle<loading_view> v{new loading_view("file:///tmp/page.htm")};
  html::element_handle tree = dom_test::build_element("div#box(p#target(\"old\"))");
  // Borrowed: the element belongs to tree.
  html::element* target = nullptr;
  delivery_fixture() {
    v->doc->append_child(tree, nullptr);
    target = dom_test::by_id(tree.ptr(), "target");
  }
  // Plays a whole load up to its end: the requester is marked pending, the data comes in and the
  // request finishes. The completion is then only posted, so a test can still add a callback or
  // look at the states before it drains the view.
  tool::handle<request> arrived(const char* url, int kind, const std::string& data, html::element* requester) {
    tool::handle<request> r(new request(url, kind));
    r->requester = requester;
    r->attach_view(v.ptr());
    // The marking puts the busy states on the requester; without one there is no element to mark.
    if (requester) r->mark_pending(v.ptr());
    r->append_data(request_test::bytes_of(data));
    r->finish(200);
    return r;
  }
};

TEST(RequestDelivery, TheRequesterTakesTheDataAsItsContent) {
  delivery_fixture f;
  std::string log;
  f.target->attach_behavior(f.v.ptr(), new arrival_behavior(&log, "own"));
  f.tree->attach_behavior(f.v.ptr(), new arrival_behavior(&log, "box"));
  tool::handle<request> r = f.arrived("file:///tmp/part.htm", request::raw_data, "<b>new</b> text", f.target);
  // finish has run but the view has not been drained, so the requester still counts as loading.
  EXPECT_TRUE(f.target->has_state(html::state::busy | html::state::incomplete));
  f.v->drain_posted(true);
  EXPECT_EQ(dom_test::describe(f.tree.ptr()), "div#box(p#target(b(\"new\") \" text\"))");
  EXPECT_FALSE(f.target->has_state(html::state::busy | html::state::incomplete));
  EXPECT_EQ(log, "own@p#target box@div#box ") << "each element up the tree is offered the data";
  // Both behaviors declined, so it was the element itself that consumed the data, by taking it as
  // its content.
  EXPECT_EQ(r->consumed, 1);
  // log is declared after the fixture and so is destroyed first; detaching keeps the behaviors
  // from pointing to a dead string.
  f.target->detach_all_behaviors(f.v.ptr());
  f.tree->detach_all_behaviors(f.v.ptr());
}

TEST(RequestDelivery, ACompletionTakenByACallbackOrTheHostGoesNoFurther) {
  delivery_fixture f;
  tool::handle<request_test::test_host> host(new request_test::test_host());
  // Makes request_complete answer true, which ends the delivery at the host.
  host->consume = true;
  f.v->set_window_delegate(host.ptr());
  tool::handle<request> r = f.arrived("file:///tmp/part.htm", request::raw_data, "<b>new</b>", f.target);
  // Added after the finish but before the drain, which is early enough to take the completion. The
  // request called hosted has no callback and so gets as far as the host.
  r->add_callback([](request*) { return true; });
  tool::handle<request> hosted = f.arrived("file:///tmp/hosted.htm", request::raw_data, "<i>x</i>", f.target);
  f.v->drain_posted(true);
  EXPECT_EQ(dom_test::describe(f.target), "p#target(\"old\")");
  EXPECT_EQ(r->handled, 1);
  EXPECT_EQ(hosted->handled, 1);
  EXPECT_EQ(host->completed, (std::vector<std::string>{"file:///tmp/hosted.htm"})) << "the callback came first";
  EXPECT_FALSE(f.target->has_state(html::state::busy)) << "busy ends whoever takes the data";
}

TEST(RequestDelivery, RequestsWithoutARequester) {
  delivery_fixture f;
  std::string log;
  f.v->doc->attach_behavior(f.v.ptr(), new arrival_behavior(&log, "root"));
  // With no requester the kind decides: a document request goes to the view's load_request, a raw
  // one to the behaviors on the document.
  f.arrived("file:///tmp/next.htm", request::document_data, "<p>next</p>", nullptr);
  f.arrived("file:///tmp/data.bin", request::raw_data, "<p>raw</p>", nullptr);
  f.v->drain_posted(true);
  EXPECT_EQ(f.v->loaded, (std::vector<std::string>{"file:///tmp/next.htm"}));
  // A single entry, since the document request was taken by load_request and never offered here.
  EXPECT_EQ(log, "root@html ") << "offered to the document's behaviors";
  EXPECT_EQ(dom_test::describe(f.tree.ptr()), "div#box(p#target(\"old\"))") << "not put into the document";
  f.v->doc->detach_all_behaviors(f.v.ptr());
}

TEST(RequestDelivery, TheIssuingViewTakesItsOwnRequests) {
  delivery_fixture f;
  tool::handle<loading_view> issuer(new loading_view("file:///tmp/other.htm"));
  tool::handle<request> r(new request("file:///tmp/doc.htm", request::document_data));
  // The two views have separate parts: the attached one queues and runs the completion, the
  // issuing one is asked to load the document. That is why f.v is drained and issuer does the
  // loading.
  r->issuing_view = issuer.ptr();
  r->attach_view(f.v.ptr());
  r->finish(200);
  f.v->drain_posted(true);
  EXPECT_EQ(issuer->loaded, (std::vector<std::string>{"file:///tmp/doc.htm"}));
  EXPECT_TRUE(f.v->loaded.empty());
  // A waiting issuer takes the data itself.
  tool::handle<request> waited(new request("file:///tmp/wait.htm", request::document_data));
  waited->sync = true;
  waited->attach_view(f.v.ptr());
  waited->finish(200);
  f.v->drain_posted(true);
  EXPECT_TRUE(f.v->loaded.empty());
}

TEST(RequestDelivery, LoadingAtOnceCompletesAtOnce) {
  delivery_fixture f;
  // %3C and %3E stand for the angle brackets, so the body is a b element holding "data". The URL
  // carries its own content, so the request can end inside the call, and the tree is checked
  // without a drain.
  tool::handle<request> r(new request("data:text/html,%3Cb%3Edata%3C/b%3E", request::raw_data));
  r->requester = f.target;
  // The element's own handling answers false, whatever it did with the data.
  EXPECT_FALSE(f.v->load_request_async(r.ptr()));
  EXPECT_EQ(dom_test::describe(f.target), "p#target(b(\"data\"))");
  tool::handle<request> later(new request("http://net.test/x", request::raw_data));
  EXPECT_FALSE(f.v->load_request_async(later.ptr())) << "the network answers later";
  f.v->drain_posted(true);
}

// The bytes of UTF-16 text in little-endian order.
std::string little_endian(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    // The low byte goes first: U+0100 becomes 00 01, the zero and non-zero pair by which the
    // UTF-16 cases are recognised. A leading "<" would give 3C 00 instead.
    out += char(c & 0xFF);
    out += char(c >> 8);
  }
  return out;
}

struct markup_case {
  const char* name;
  std::string bytes;
  const char* tree;
};

TEST(RequestDelivery, MarkupIsReadAsUtf8OrUtf16) {
  // 0xD83D is a high surrogate followed by "x" instead of a low one. It reads as U+FFFD and the
  // "x" is kept. The closing 0 ends the array for the conversion to a string.
  const char16_t lone[] = {u'\u0100', u'<', u'b', u'>', 0xD83D, u'x', u'<', u'/', u'b', u'>', 0};
  // The last case states its length, 2 zero bytes and 8 of markup, because a string built from the
  // bare literal would stop at the first zero.
  const markup_case cases[] = {
      {"utf-8", "<i>\xC3\xA9</i>", "i(\"\xC3\xA9\")"},
      {"empty", "", ""},
      {"utf-16: the first byte 0, the second not", little_endian(u"\u0100<i>\U0001F600</i>"),
       "\"\xC4\x80\" i(\"\xF0\x9F\x98\x80\")"},
      {"utf-16: a high surrogate without its low one", little_endian(lone), "\"\xC4\x80\" b(\"\xEF\xBF\xBDx\")"},
      {"a first and a second byte of 0 read as utf-8, where each 0 reads as U+FFFD", std::string("\0\0<i>x</i>", 10),
       "\"\xEF\xBF\xBD\xEF\xBF\xBD\" i(\"x\")"},
  };
  for (const markup_case& c : cases) {
    // A new fixture for each case, so that no content is left over from the one before.
    delivery_fixture f;
    int32_t result = 0;
    EXPECT_TRUE(f.v->insert_html(f.target, request_test::bytes_of(c.bytes), html::replace_content, "", result)) << c.name;
    // result starts at 0, so this value must have been written by insert_html.
    EXPECT_EQ(result, INT32_MIN) << c.name;
    EXPECT_EQ(dom_test::describe_children(f.target), c.tree) << c.name;
  }
}

TEST(RequestDelivery, WideMarkupKeepsCharactersAboveTheBasicPlane) {
  const char16_t lone_low[] = {u'<', u'b', u'>', 0xDE00, u'x', u'<', u'/', u'b', u'>', 0};
  // The case below passes the length 9, the leading zero and 8 characters of markup, because the
  // pointer alone would give an empty string.
  const char16_t leading_nul[] = {0, u'<', u'i', u'>', u'y', u'<', u'/', u'i', u'>', 0};
  struct wide_case {
    const char* name;
    std::u16string text;
    const char* tree;
  } cases[] = {
      {"a pair is one character", u"<i>\U0001F600</i>", "i(\"\xF0\x9F\x98\x80\")"},
      {"a lone low surrogate", std::u16string(lone_low), "b(\"\xEF\xBF\xBDx\")"},
      {"a high surrogate at the end", std::u16string(u"<b>z</b>") + char16_t(0xD83D), "b(\"z\") \"\xEF\xBF\xBD\""},
      {"a leading U+0000", std::u16string(leading_nul, 9), "\"\xEF\xBF\xBD\" i(\"y\")"},
  };
  for (const wide_case& c : cases) {
    delivery_fixture f;
    // The text is already in 16-bit units, so a leading zero is a character here and not a hint at
    // the encoding, as it is for bytes.
    EXPECT_TRUE(f.v->insert_html_text(f.target, tool::wchars(c.text.data(), c.text.size()), "")) << c.name;
    EXPECT_EQ(dom_test::describe_children(f.target), c.tree) << c.name;
  }
}

TEST(RequestDelivery, StateChangesRestyleWhatTheSelectorsTest) {
  delivery_fixture f;
  // Clears what building the tree may have left, so that a root seen later comes from the state
  // changes below.
  f.v->restyle_root.reset();
  // The mask is set by hand in place of a style sheet: it holds the states that selectors test on
  // this element. A change outside it still sets the states_changed flag but asks for no restyle.
  f.target->style_state_mask = html::state::hover;
  EXPECT_TRUE(f.target->set_state(f.v.ptr(), html::state::busy));
  EXPECT_TRUE(f.target->has_flag(html::flag::states_changed));
  EXPECT_FALSE(f.v->restyle_root.ptr()) << "no selector tests busy";
  f.target->style_state_mask = html::state::busy | html::state::incomplete;
  EXPECT_TRUE(f.target->set_state(f.v.ptr(), html::state::busy | html::state::incomplete)) << "busy is set already";
  EXPECT_FALSE(f.target->has_state(html::state::incomplete)) << "one bit already set: nothing changes";
  EXPECT_TRUE(f.target->clear_state(f.v.ptr(), html::state::busy));
  EXPECT_EQ(f.v->restyle_root.ptr(), f.target) << "the element whose states changed";
  html::element_handle loose(new html::element(html::tag::id_p));
  // The false return concerns the missing document; the state itself is stored all the same.
  EXPECT_FALSE(loose->set_state(f.v.ptr(), html::state::busy)) << "no document";
  EXPECT_TRUE(loose->has_state(html::state::busy));
}

}  // namespace
