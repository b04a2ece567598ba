// The frame control: loading from "src" and values, links inside frames, "parent:" URLs, the
// state exchanged with a history, origins, nesting and bad bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame_page.h"
#include "html/dom/svg_document.h"
#include "html/markup/markup_fixture.h"
#include "html/view/event_behavior.h"

namespace {

using frame_test::frame_page;
using frame_test::page_host;

// Drives the frame control through a real view and a host that serves pages from a table, then
// looks at which document each frame ends up with and which URLs the host was asked for. The first
// test runs a table of cases, each with a fresh host and page: the page settles, the case acts on
// it, and the frames are compared by the id of a marked element. The others cover "parent:"
// addresses, which containers may load which sources, and the limits on nesting and on odd input.
// Hosts are declared before their pages, because a page uses its host until it is destroyed.
const std::string local_base = "file:///app/";

// Builds the map a navigate event carries, with the address under "url" and the frame's name under
// "target". The URL is passed as written, so "#sec" reaches the control unresolved.
tool::value link_data(const std::string& url, const char16_t* target) {
  tool::value data = tool::value::make_map();
  tool::ustring wide = tool::ustring::construct_utf8(request_test::bytes_of(url));
  data.set_map_item(tool::value::make_string(tool::wchars(u"url")), tool::value::make_string(wide.to_slice()));
  data.set_map_item(tool::value::make_string(tool::wchars(u"target")), tool::value::make_string(tool::wchars(target)));
  return data;
}

// A link of the frame's document asks for the URL.
void follow(frame_page& p, const char16_t* frame, const std::string& url, const char16_t* target) {
  // The hosted page must hold an element with the id "link"; of the pages in the case table just
  // a.htm does.
  html::element* link = p.hosted(frame)->find_by_id_in_subtree(u"link", false, true);
  ASSERT_TRUE(link);
  html::event_behavior navigate(link, html::behavior::frame_ctl::navigate_event);
  navigate.set_source(link);
  navigate.set_data(link_data(url, target));
  p.view->send_event(navigate);
  // The load a link starts is posted work, so it is run here and the caller sees its outcome.
  p.settle();
}

// Refuses the close request of the document it sits on.
class close_refuser : public html::ctl {
public:
  bool on_event(html::view*, html::element* e, html::event& ev) override {
    // The mask strips the bits that do not belong to the event's type before the comparison. The
    // target test leaves alone requests that are meant for another element than the one this sits
    // on.
    if ((ev.get_code() & html::event::type_mask) != html::event_behavior::type_document_close_request || ev.target.ptr() != e)
      return false;
    // The refusal travels back in the event itself: the bit is added to the code, and true says
    // the event was handled.
    ev.code |= html::event::not_available;
    return true;
  }
};

struct frame_case {
  const char* name;
  std::string body;
  // Runs once the page has settled. What it starts it must settle itself, because the frames are
  // compared right after it returns.
  std::function<void(frame_page&, page_host&)> act;
  // Ids as frame_page::shown gives them, "" for a frame without a document. The second one is
  // compared just in cases that have a frame "g".
  std::string shown_f, shown_g;
  std::string asked_too;  // a URL the host must have been asked for
};

TEST(FrameControl, Cases) {
  // The second paragraph lies 900 pixels down, so in a frame 100 pixels high an anchor link to it
  // has somewhere to scroll. The link is what follow() sends its event from.
  const std::string link_a = "<p id=a><a id=link href=x>x</a></p><p id=sec style='margin-top:900px'>s</p>";
  frame_case cases[] = {
      {"src loads", "<frame id=f src=a.htm></frame>", [](frame_page&, page_host&) {}, "a", "", local_base + "a.htm"},
      {"a src beginning with # is asked unresolved", "<frame id=f src='#top'></frame>", [](frame_page&, page_host&) {}, "", "", "#top"},
      {"a changed src while loading wins over the older load", "<frame id=f src=slow.htm></frame>",
       [](frame_page& p, page_host& h) {
         // The attribute gets its new value before the control is told of the change, so b.htm is
         // what it finds there.
         p.at(u"f")->attributes.set(html::attribute::id_src, tool::ustring(u"b.htm"));
         p.frame(u"f")->on_attribute_changed(p.view.ptr(), p.at(u"f"), html::attribute::id_src);
         p.settle();
         // The first load was held by the host, so its request is still open here. It is completed
         // after b.htm has settled; had the frame taken the late bytes, it would show "c" and not
         // "b".
         tool::handle<html::request> slow = h.kept[local_base + "slow.htm"];
         ASSERT_TRUE(slow);
         slow->append_data(request_test::bytes_of("<p id=c>late</p>"));
         slow->finish(200);
         p.settle();
       },
       "b", "", ""},
      {"a link with an underscore target is left to the page", "<frame id=f src=a.htm></frame>",
       [](frame_page& p, page_host&) { follow(p, u"f", local_base + "b.htm", u"_top"); }, "a", "", ""},
      {"a link naming no frame loads into its own frame", "<frame id=f src=a.htm></frame>",
       [](frame_page& p, page_host&) { follow(p, u"f", local_base + "b.htm", u"nowhere"); }, "b", "", ""},
      {"a link naming a frame loads there", "<frame id=f src=a.htm></frame><frame id=g name=right src=c.htm></frame>",
       [](frame_page& p, page_host&) { follow(p, u"f", local_base + "b.htm", u"right"); }, "a", "b", ""},
      {"an anchor link scrolls without loading", "<frame id=f src=a.htm style='height:100px'></frame>",
       [](frame_page& p, page_host& h) {
         // Counted after the frame's own load, so one further request from the anchor link would
         // show up as a difference.
         size_t before = h.asked.size();
         follow(p, u"f", "#sec", u"");
         EXPECT_EQ(h.asked.size(), before);
       },
       "a", "", ""},
      {"a missing anchor loads the URL", "<frame id=f src=a.htm></frame>",
       [](frame_page& p, page_host&) { follow(p, u"f", "#none", u""); }, "a", "", local_base + "a.htm#none"},
      {"SVG bytes make an SVG document", "<frame id=f src=pic.svg></frame>",
       [](frame_page& p, page_host&) { EXPECT_TRUE(dynamic_cast<html::svg_document*>(p.hosted(u"f"))); }, "svg", "", ""},
      {"method 254 twice gives the first state back", "<frame id=f src=a.htm></frame>",
       [](frame_page& p, page_host&) {
         // The method swaps the frame's document with the record's. The first call, with an empty
         // record, leaves the frame empty and the document in the record; the second puts the same
         // object back and empties the record again. Comparing pointers shows that nothing was
         // loaded anew.
         html::document* first = p.hosted(u"f");
         html::behavior::frame_state record;
         EXPECT_TRUE(p.at(u"f")->call_behavior_method(p.view.ptr(), record));
         EXPECT_EQ(p.hosted(u"f"), nullptr);
         EXPECT_EQ(record.doc.ptr(), first);
         EXPECT_TRUE(p.at(u"f")->call_behavior_method(p.view.ptr(), record));
         EXPECT_EQ(p.hosted(u"f"), first);
         EXPECT_EQ(record.doc.ptr(), nullptr);
       },
       "a", "", ""},
      {"a refused close request keeps the document", "<frame id=f src=a.htm></frame>",
       [](frame_page& p, page_host&) {
         // It sits on the hosted document itself, since it answers just those requests whose
         // target is its own element.
         p.hosted(u"f")->attach_behavior(p.view.ptr(), new close_refuser());
         tool::value markup = tool::value::make_bytes(request_test::bytes_of("<p id=b>b</p>"));
         // Setting the value reports success even though the document refuses to close; the
         // refusal shows in the frame still giving "a".
         EXPECT_TRUE(p.view->set_element_value(p.at(u"f"), markup));
         p.settle();
       },
       "a", "", ""},
      {"bytes as a value load at once", "<frame id=f src=a.htm></frame>",
       [](frame_page& p, page_host&) {
         // There is no settle() here on purpose: the new document must be in place when the call
         // returns.
         p.view->set_element_value(p.at(u"f"), tool::value::make_bytes(request_test::bytes_of("<p id=c>c</p>")));
       },
       "c", "", ""},
  };
  for (const frame_case& c : cases) {
    // A new host for each case keeps the log of asked URLs from carrying over into the next count.
    tool::handle<page_host> held_host(new page_host());
    page_host& host = *held_host;
    host.pages = {{local_base + "a.htm", link_a},
                  {local_base + "b.htm", "<p id=b>b</p>"},
                  {local_base + "c.htm", "<p id=c>c</p>"},
                  {local_base + "pic.svg", "<svg id=svg xmlns='http://www.w3.org/2000/svg'><rect width=4 height=4/></svg>"}};
    // A held URL needs no page in the table, because the test supplies its bytes.
    host.held = {local_base + "slow.htm"};
    frame_page p(host, local_base + "main.htm", c.body);
    c.act(p, host);
    EXPECT_EQ(p.shown(u"f"), c.shown_f) << c.name;
    if (p.at(u"g")) EXPECT_EQ(p.shown(u"g"), c.shown_g) << c.name;
    std::string asked;
    for (const std::string& a : host.asked) asked += a + " ";
    // Exactly one request is expected, so a frame that loads its source twice fails as well.
    if (!c.asked_too.empty()) EXPECT_EQ(host.count(c.asked_too), 1) << c.name << ": " << asked;
  }
}

TEST(FrameControl, ParentUrlsNameTheContainersResources) {
  tool::handle<page_host> held_host(new page_host());
  page_host& host = *held_host;
  host.pages = {{local_base + "a.htm", "<p id=a>a</p>"}, {local_base + "res/x.txt", "x"}};
  frame_page p(host, local_base + "main.htm", "<frame id=f src=a.htm></frame>");
  tool::handle<html::request> r(new html::request(tool::chars("parent:res/x.txt"), html::request::raw_data));
  r->requester = p.hosted(u"f");
  EXPECT_TRUE(p.view->load_request_sync(r.ptr(), false));
  EXPECT_EQ(std::string(r->url.c_str()), local_base + "res/x.txt");
  EXPECT_EQ(host.count(local_base + "res/x.txt"), 1);
}

struct origin_case {
  const char* container;
  const char* src;
  bool loads;
  // Compared just for the cases that load, since a refused frame has no document to ask.
  bool remote;
  // What "parent:x.txt" from the frame's document becomes; empty when it must be refused.
  std::string parent_reaches;
};

TEST(FrameControl, OriginsAreJudgedByTheDocumentHoldingTheFrame) {
  const std::string web = "https://example.org/app/";
  // The web container is refused the file:, home: and this: sources and gets the https: one. The
  // local container gets both sources it tries, but a web page inside it may not reach back to
  // local files through "parent:".
  origin_case cases[] = {
      {"https://example.org/app/main.htm", "file:///app/a.htm", false, false, ""},
      {"https://example.org/app/main.htm", "home://a.htm", false, false, ""},
      {"https://example.org/app/main.htm", "this://app/a.htm", false, false, ""},
      {"https://example.org/app/main.htm", "https://example.org/app/a.htm", true, true, web + "x.txt"},
      {"file:///app/main.htm", "https://example.org/app/a.htm", true, true, ""},
      {"file:///app/main.htm", "file:///app/a.htm", true, false, local_base + "x.txt"},
  };
  for (const origin_case& c : cases) {
    markup_test::debug_capture quiet;
    tool::handle<page_host> held_host(new page_host());
    page_host& host = *held_host;
    // The host would serve all four sources, so an empty frame means that the load was refused and
    // not that the page was missing.
    for (const char* page : {"file:///app/a.htm", "home://a.htm", "this://app/a.htm", "https://example.org/app/a.htm"})
      host.pages[page] = "<p id=a>a</p>";
    host.pages[web + "x.txt"] = host.pages[local_base + "x.txt"] = "x";
    frame_page p(host, c.container, std::string("<frame id=f src='") + c.src + "'></frame>");
    std::string label = std::string(c.container) + " <- " + c.src;
    EXPECT_EQ(p.shown(u"f"), c.loads ? "a" : "") << label;
    if (!c.loads) continue;
    EXPECT_EQ(p.hosted(u"f")->is_remote(), c.remote) << label;
    tool::handle<html::request> r(new html::request(tool::chars("parent:x.txt"), html::request::raw_data));
    r->requester = p.hosted(u"f");
    p.view->load_request_sync(r.ptr(), false);
    bool reached = !c.parent_reaches.empty();
    // Both places the address could resolve to are added up: a refused one must reach neither, and
    // an allowed one must cause a single request. The next check then tells which of the two it
    // was.
    EXPECT_EQ(host.count(web + "x.txt") + host.count(local_base + "x.txt"), reached ? 1 : 0) << label;
    if (reached) EXPECT_EQ(host.count(c.parent_reaches), 1) << label;
  }
}

TEST(FrameControl, BadBytesAndSelfFramingEndCleanly) {
  tool::handle<page_host> held_host(new page_host());
  page_host& host = *held_host;
  // Each copy of the page holds a frame that asks for the page again, so nothing but the control's
  // own limit ends the chain.
  host.pages[local_base + "self.htm"] = "<p id=a>a</p><frame id=f src=self.htm></frame>";
  markup_test::debug_capture diagnostics;
  frame_page p(host, local_base + "self.htm", "<frame id=f src=self.htm></frame>");
  int depth = 0;
  // Steps down one document at a time. The innermost document still has its frame element, but
  // that frame hosts nothing, which ends the loop; depth therefore counts the documents below the
  // outer page.
  for (html::element* frame = p.at(u"f"); html::document* d = html::behavior::frame_ctl::hosted_document(frame);
       frame = d->find_by_id_in_subtree(u"f", false, true))
    ++depth;
  EXPECT_EQ(depth, html::behavior::frame_ctl::max_nesting);
  bool said = false;
  for (const std::string& line : diagnostics.lines) said |= line.find("frames nest deeper than 16") != std::string::npos;
  EXPECT_TRUE(said);

  std::string binary;
  // The low byte of 7919 is 239, an odd number, so the products run through all 256 byte values,
  // zero included, before they repeat: 0, 239, 222 and so on. The 4096 bytes hold that round 16
  // times.
  for (int i = 0; i < 4096; ++i) binary += char((i * 7919) & 0xFF);
  // 64 shifted left by 20 is 67,108,864 bytes of plain text without a single tag.
  std::string huge(64u << 20, 'x');
  for (const std::string* bytes : {&binary, &huge}) {
    html::behavior::frame_ctl* f = p.frame(u"f");
    // Neither input is an error to the control: it must report success and end up with a document.
    EXPECT_TRUE(f->load_document(p.view.ptr(), p.at(u"f"), tool::chars("file:///app/b.htm"), request_test::bytes_of(*bytes), {}));
    p.settle();
    ASSERT_TRUE(p.hosted(u"f"));
  }
  // Empty bytes change nothing.
  html::document* before = p.hosted(u"f");
  EXPECT_FALSE(p.frame(u"f")->load_document(p.view.ptr(), p.at(u"f"), tool::chars("file:///app/b.htm"), tool::bytes(), {}));
  EXPECT_EQ(p.hosted(u"f"), before);
}

}  // namespace
