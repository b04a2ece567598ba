// What a page's requests do when the network answers them later, for every kind of requester
// (style sheet, image, cursor, script, frame) and every kind of answer (200, a server's 404
// page, a host that cannot be reached): the data goes to what asked for it, a failure is
// reported, and the document is never replaced by what arrived.
#include <gtest/gtest.h>

#include <wininet.h>

#include <map>
#include <vector>
#include <string>

#include "gool/cursor.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/document_image_fixture.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/istream.h"
#include "html/markup/markup_fixture.h"
#include "html/markup/request.h"
#include "html/markup/tree_builder.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "html/view/event.h"
#include "html/view/event_behavior.h"
#include "request_fixture.h"

namespace {

using html::request;

// The two failures differ in what arrives: not_found brings a body, the server's error page, along
// with its status, while unreachable brings an error code and no data. A test that treats both
// alike shows that the page's text is not taken for the resource.
enum class resource_answer { found, not_found, unreachable };

const char* resource_answer_name(resource_answer a) {
  return a == resource_answer::found ? "200" : a == resource_answer::not_found ? "404" : "unreachable";
}

// The loader sends this text and the tests search their trees for its heading, "Not Found", to see
// whether an error page was read as markup.
const std::string resource_not_found_page = "<html><body><h1>Not Found</h1></body></html>";

// A network that answers every request as it is sent, but delivers on the view's thread as
// the network does: the body, a server's error page, or the failure of a name lookup.
class resource_loader : public html::inet_client {
public:
  void send(html::pump*, request* r) override {
    std::string url(r->url.c_str());
    switch (mode) {
      case resource_answer::found:
        // The body goes in before finish, which ends the request. A URL missing from the map gets
        // an empty entry and so an empty 200, not a failure; a new test has to add its body first.
        r->append_data(request_test::bytes_of(bodies[url]));
        r->finish(200);
        break;
      case resource_answer::not_found:
        r->append_data(request_test::bytes_of(resource_not_found_page));
        r->finish(404);
        break;
      case resource_answer::unreachable: r->fail(ERROR_INTERNET_NAME_NOT_RESOLVED); break;
    }
  }
  resource_answer mode = resource_answer::found;
  std::map<std::string, std::string> bodies;
};

// A behavior that keeps the data its element is offered.
class resource_data_taker : public html::ctl {
public:
  resource_data_taker() { subscriptions = subscription_data; }
  bool on_data_arrived(html::view*, html::element*, request* r) override {
    // Appending instead of assigning makes a second delivery visible as doubled text.
    taken += request_test::text_of(r->data_bytes());
    return false;
  }
  std::string taken;
};

// A behavior that notes the codes of the behavior events its element receives.
class resource_event_recorder : public html::ctl {
public:
  resource_event_recorder() { subscriptions = behavior_events; }
  bool on_event(html::view*, html::element*, html::event& e) override {
    // Only the low byte is kept, so the bits above it do not disturb the comparison with
    // type_image_error. Codes are collected in a list, so an event sent twice would show.
    codes.push_back(e.get_code() & 0xFF);
    return false;
  }
  static constexpr uint32_t behavior_events = 0x100;
  std::vector<int> codes;
};

// A page whose network gives one kind of answer. The constructor sets the answer and the bodies,
// load reads the markup and sends its requests, and deliver runs what they posted. Between load
// and deliver a test can still attach behaviors that see the answers arrive.
struct resource_page {
  explicit resource_page(resource_answer a) {
    loader->mode = a;
    loader->bodies["http://127.0.0.1/x.css"] = "p { color: red }";
    loader->bodies["http://127.0.0.1/i.png"] = image_test::encoded_png(image_test::cells_bitmap(2, 1, 3, 3).ptr());
    loader->bodies["http://127.0.0.1/c.png"] = loader->bodies["http://127.0.0.1/i.png"];
    // The script carries a tag inside a string, so reading it as markup would leave a b element in
    // the tree.
    loader->bodies["http://127.0.0.1/s.js"] = "let a = '<b>not markup</b>';";
    loader->bodies["http://127.0.0.1/frame.htm"] = "<p>framed</p>";
    // The loader has to be in place before load, because reading the markup already sends
    // requests.
    v->loader = loader;
  }
  // The document is taken apart while the view and the loader still exist; members are released
  // after this body has run.
  ~resource_page() { v->doc->dispose_node(nullptr); }

  void load(const std::string& markup) {
    html::istream in(request_test::bytes_of(markup), "http://127.0.0.1/page.htm", false);
    html::parse_document(v.ptr(), in, v->doc.ptr());
    v->doc->number_children();
    v->doc->update_state_styles(v.ptr());
    v->doc->layout_as_root(v.ptr(), {200, 200});
  }
  // Runs the deliveries the answers posted.
  void deliver() {
    v->drain_posted(true);
    // Styles are computed again so that a sheet that has just arrived shows in the elements'
    // styles.
    v->doc->update_state_styles(v.ptr());
  }
  html::element* at(const char* id) { return dom_test::by_id(v->doc.ptr(), id); }
  std::string tree() { return dom_test::describe_children(v->doc.ptr()); }

  tool::handle<request_test::test_view> v{new request_test::test_view("http://127.0.0.1/page.htm")};
  tool::handle<resource_loader> loader{new resource_loader()};
};

const resource_answer resource_answers[] = {resource_answer::found, resource_answer::not_found, resource_answer::unreachable};

// The recorder is attached after the load and still sees the event, since the answer waits in the
// posted work until deliver.
TEST(ResourceDelivery, AStyleSheetGoesToItsSheetAndAFailedOneIsReported) {
  for (resource_answer a : resource_answers) {
    resource_page p(a);
    markup_test::debug_capture warnings;
    p.load("<link#sheet rel=stylesheet href=x.css><p#text>hello</p>");
    tool::handle<resource_event_recorder> events(new resource_event_recorder());
    p.at("sheet")->attach_behavior(p.v.ptr(), events.ptr());
    p.deliver();
    const std::string tree = p.tree();
    EXPECT_NE(tree.find("p#text(\"hello\")"), std::string::npos) << resource_answer_name(a) << ": " << tree;
    EXPECT_EQ(tree.find("Not Found"), std::string::npos) << resource_answer_name(a);
    // The word would be in the tree if the sheet's text had been added to the page as content.
    EXPECT_EQ(tree.find("color"), std::string::npos) << resource_answer_name(a);
    // The sheet's "color: red" reads back as rgb(255,0,0), so this value shows that the sheet was
    // applied. With the other answers the text must keep another color.
    tool::value color = html::get_style_property_by_name(*p.at("text")->get_style(p.v.ptr()), tool::chars("color"));
    bool red = dom_test::utf8(color.to_string().to_slice()) == "rgb(255,0,0)";
    EXPECT_EQ(red, a == resource_answer::found) << resource_answer_name(a);
    // A failed sheet is reported with the same event type as a failed image, and exactly once.
    const std::vector<int> error_event{html::event_behavior::type_image_error};
    EXPECT_EQ(events->codes, a == resource_answer::found ? std::vector<int>{} : error_event) << resource_answer_name(a);
    p.at("sheet")->detach_all_behaviors(p.v.ptr());
    // The lines are searched, not compared as a list, so other warnings do not matter here.
    bool reported = false;
    for (const std::string& line : warnings.lines)
      reported |= line.find("failed to load style sheet \"http://127.0.0.1/x.css\"") != std::string::npos;
    EXPECT_EQ(reported, a != resource_answer::found) << resource_answer_name(a);
  }
}

TEST(ResourceDelivery, AnImageGoesToItsRecordNotIntoTheElement) {
  for (resource_answer a : resource_answers) {
    resource_page p(a);
    p.load("<img#pic src=i.png><p#after>after</p>");
    p.deliver();
    EXPECT_EQ(p.tree().find("Not Found"), std::string::npos) << resource_answer_name(a);
    html::element* pic = p.at("pic");
    ASSERT_TRUE(pic) << resource_answer_name(a);
    // Data treated as content would have become children of the image element, so it must have
    // none.
    EXPECT_EQ(pic->get_first_child(), nullptr) << resource_answer_name(a) << ": " << p.tree();
    EXPECT_TRUE(p.at("after")) << resource_answer_name(a);
    EXPECT_EQ(bool(pic->foreground_image(p.v.ptr())), a == resource_answer::found) << resource_answer_name(a);
    // The busy state has to end on a failure too, or the element would wait forever.
    EXPECT_FALSE(pic->has_state(html::state::busy)) << resource_answer_name(a);
  }
}

TEST(ResourceDelivery, ACursorIsMadeOnlyFromAnImage) {
  for (resource_answer a : resource_answers) {
    resource_page p(a);
    p.load("<p#text>hello</p>");
    // The first call only starts the request, so its result is ignored. The second, after the
    // delivery, returns the cursor made from what arrived, or null when that was an error page or
    // nothing.
    p.v->doc->load_cursor("c.png", nullptr);
    p.deliver();
    tool::handle<gool::cursor> c = p.v->doc->load_cursor("c.png", nullptr);
    EXPECT_EQ(bool(c), a == resource_answer::found) << resource_answer_name(a);
    EXPECT_EQ(p.tree(), "p#text(\"hello\")") << resource_answer_name(a);
  }
}

TEST(ResourceDelivery, AScriptIsOfferedToBehaviorsNeverReadAsMarkup) {
  for (resource_answer a : resource_answers) {
    resource_page p(a);
    p.load("<div#host>kept</div>");
    html::element* host = p.at("host");
    tool::handle<resource_data_taker> taker(new resource_data_taker());
    host->attach_behavior(p.v.ptr(), taker.ptr());
    tool::handle<request> r(new request("http://127.0.0.1/s.js", request::script_data));
    r->requester = host;
    p.v->load_request_async(r.ptr());
    p.deliver();
    EXPECT_EQ(p.tree(), "div#host(\"kept\")") << resource_answer_name(a);
    // The behavior is offered whatever body came, the 404 page included; an unreachable host
    // leaves it with nothing.
    const std::string expected = a == resource_answer::found ? p.loader->bodies["http://127.0.0.1/s.js"]
                                 : a == resource_answer::not_found ? resource_not_found_page
                                                          : "";
    EXPECT_EQ(taker->taken, expected) << resource_answer_name(a);
    host->detach_all_behaviors(p.v.ptr());
  }
}

TEST(ResourceDelivery, AFrameTakesItsDocumentAndTheHostPageStays) {
  for (resource_answer a : resource_answers) {
    resource_page p(a);
    p.load("<p#text>hello</p><frame#f>old</frame>");
    tool::handle<request> r(new request("http://127.0.0.1/frame.htm", request::document_data));
    r->requester = p.at("f");
    p.v->load_request_async(r.ptr());
    p.deliver();
    const std::string tree = p.tree();
    // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
    // page's own text comes first and the frame follows it.
    EXPECT_EQ(tree.rfind("p#text(\"hello\") frame#f", 0), 0u) << resource_answer_name(a) << ": " << tree;
    // The server's page for a 404 is what the frame shows, as a browser shows it.
    const char* shown = a == resource_answer::found ? "framed" : a == resource_answer::not_found ? "Not Found" : nullptr;
    if (shown) {
      EXPECT_NE(tree.find(shown), std::string::npos) << resource_answer_name(a) << ": " << tree;
    }
    // The old content goes even when the host is unreachable and there is nothing to show in its
    // place.
    EXPECT_EQ(tree.find("old"), std::string::npos) << resource_answer_name(a) << ": " << tree;
  }
}

}  // namespace
