// The include elements of real pages served through the view's own sources (files, a mounted
// archive, a zip document, data: URLs, the host, the document's aliases, the network) give
// the trees that the markup tests' table view gives; a remote page reaches no local file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "html/dom/dom_fixture.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/markup/markup_fixture.h"
#include "request_fixture.h"
#include "support/source_tree.h"
#include "support/temp_folder.h"
#include "tool/codecs/cabinet.h"

namespace {

using request_test::test_view;

std::string pages_folder() { return test_source_path("html/markup/fixtures/pages"); }

// The tree of the settings page with its toolbar included, as the table view serves it.
std::string expected_settings_tree() {
  tool::handle<markup_test::serving_view> table(new markup_test::serving_view());
  table->init_media_vars();
  table->sources["http://app/parts/toolbar.htm"] = read_file(pages_folder() + "/parts/toolbar.htm");
  return markup_test::parse_markup(read_file(pages_folder() + "/settings.htm"), table.ptr(), "http://app/settings.htm").tree;
}

std::string parsed_in(test_view* v, const std::string& markup, const std::string& url) {
  return markup_test::parse_markup(markup, v, url.c_str()).tree;
}

// A loader that answers from the page folder on a thread of its own, as loaders do.
class threaded_loader : public html::inet_client {
public:
  ~threaded_loader() override {
    for (std::thread& t : threads) t.join();
  }
  void send(html::pump*, html::request* r) override {
    tool::handle<html::request> held(r);
    threads.emplace_back([held] {
      std::string url = held->url.c_str();
      std::string body = read_file(pages_folder() + url.substr(url.find('/', 7)));
      held->response_headers.set("Content-Type", "text/html");
      held->accept_content_type("text/html");
      held->append_data(request_test::bytes_of(body));
      held->finish(body.empty() ? 404 : 200);
    });
  }
  std::vector<std::thread> threads;
};

class ServedIncludes : public ::testing::Test {
protected:
  std::string settings = read_file(pages_folder() + "/settings.htm");
  std::string expected = expected_settings_tree();
  markup_test::debug_capture quiet{0};
};

TEST_F(ServedIncludes, FromFiles) {
  tool::handle<test_view> v(new test_view());
  EXPECT_EQ(parsed_in(v.ptr(), settings, "file://" + pages_folder() + "/settings.htm"), expected);
}

TEST_F(ServedIncludes, FromAMountedArchiveAndAZipDocument) {
  winapi_test::temp_folder folder;
  std::string zip = folder.path().string() + "/pages.zip";
  ASSERT_EQ(request_test::run_in(pages_folder(), "zip -qr '" + zip + "' settings.htm parts"), 0);
  tool::handle<test_view> v(new test_view());
  tool::handle<tool::cabinet> archive(new tool::cabinet());
  archive->open_from_memory(tool::array<uint8_t>(request_test::bytes_of(read_file(zip))), nullptr);
  v->add_mount("this://app/", archive);
  EXPECT_EQ(parsed_in(v.ptr(), settings, "this://app/settings.htm"), expected);

  tool::handle<test_view> w(new test_view());
  tool::handle<html::request> page(new html::request(("file://" + zip + "#settings.htm").c_str(), html::request::document_data));
  page->asked_by_host = true;
  ASSERT_TRUE(w->load_request_sync(page.ptr(), false));
  EXPECT_EQ(request_test::text_of(page->data_bytes()), settings);
  EXPECT_EQ(parsed_in(w.ptr(), settings, page->get_effective_url().c_str()), expected);
}

TEST_F(ServedIncludes, FromTheHostAndThroughAliases) {
  tool::handle<test_view> v(new test_view());
  tool::handle<request_test::test_host> host(new request_test::test_host());
  host->supplies["http://app/parts/toolbar.htm"] = read_file(pages_folder() + "/parts/toolbar.htm");
  v->set_window_delegate(host.ptr());
  EXPECT_EQ(parsed_in(v.ptr(), settings, "http://app/settings.htm"), expected);

  // The document's alias, set by a meta element while the page is read, rewrites the
  // include's URL to a folder of files.
  std::string aliased = "<meta alias=\"file:///virtual/\" href=\"file://" + pages_folder() + "/\">" + settings;
  tool::handle<markup_test::serving_view> table(new markup_test::serving_view());
  table->init_media_vars();
  table->sources["file:///virtual/parts/toolbar.htm"] = read_file(pages_folder() + "/parts/toolbar.htm");
  tool::handle<test_view> w(new test_view());
  EXPECT_EQ(parsed_in(w.ptr(), aliased, "file:///virtual/settings.htm"),
            markup_test::parse_markup(aliased, table.ptr(), "file:///virtual/settings.htm").tree);
}

TEST_F(ServedIncludes, FromDataUrls) {
  tool::handle<test_view> v(new test_view());
  EXPECT_EQ(parsed_in(v.ptr(), "<include src=\"data:text/html,%3Cb%3Ex%3C/b%3E\"/><include src=\"data:;base64,PGk+eTwvaT4=\"/>",
                      "file:///tmp/page.htm"),
            "b(\"x\") i(\"y\")");
}

TEST_F(ServedIncludes, ARemotePageLoadsOverTheNetworkAndNoLocalFile) {
  tool::handle<test_view> v(new test_view());
  tool::handle<threaded_loader> loader(new threaded_loader());
  v->loader = loader;
  EXPECT_EQ(parsed_in(v.ptr(), settings, "http://app/settings.htm"), expected);
  v->drain_posted(true);

  markup_test::debug_capture warnings;
  std::string local = "file://" + pages_folder() + "/parts/toolbar.htm";
  std::string sheet = read_file(test_source_path("../engine/resources/color-selector.css"));
  std::string tree = parsed_in(v.ptr(), "<include src=\"" + local + "\">kept</include><include src=\"trovex:color-selector.css\"/>",
                               "http://app/remote.htm");
  // The fallback element ignores its end tag: the second include is read inside it.
  EXPECT_EQ(tree, "include[src=\"" + local + "\"](\"kept\" \"" + sheet + "\")");
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_EQ(warnings.lines[0], "0 1: \"" + local + "\" refused: the remote document http://app/remote.htm may not load it\n");
  // A local page keeps every source.
  EXPECT_NE(parsed_in(v.ptr(), "<include src=\"" + local + "\">kept</include>", "file:///tmp/local.htm").find("toolbar#main"),
            std::string::npos);
}

// A source's origin is its own URL's wherever it is read: an include inside a remote page
// reaches no local file, whether the local document included that page, a data: page inside
// it, or read it into a frame; a data: page that a remote page loaded into a local frame is
// remote too. The host serves the remote pages here.
TEST_F(ServedIncludes, ARemoteSourceIncludesNoLocalFileWhereverItIsRead) {
  std::string local = "file://" + pages_folder() + "/parts/toolbar.htm";
  std::string local_include = "<include src=\"" + local + "\">kept</include>";
  std::string data_page = "data:text/html," + std::string(tool::url::escape_component(tool::chars(local_include.c_str())).c_str());
  tool::handle<test_view> v(new test_view("file:///tmp/local.htm"));
  tool::handle<request_test::test_host> host(new request_test::test_host());
  host->supplies["http://app/part.htm"] = local_include;
  host->supplies["http://app/data-part.htm"] = "<include src=\"" + data_page + "\"/>";
  host->supplies["http://app/home-part.htm"] = "<include src=\"home://x.htm\">kept</include>";
  v->set_window_delegate(host.ptr());
  markup_test::debug_capture warnings;
  const std::string refused_tree = "include[src=\"" + local + "\"](\"kept\")";
  EXPECT_EQ(parsed_in(v.ptr(), "<include src=\"http://app/part.htm\"/>", "file:///tmp/local.htm"), refused_tree);
  EXPECT_EQ(parsed_in(v.ptr(), "<include src=\"http://app/data-part.htm\"/>", "file:///tmp/local.htm"), refused_tree);
  EXPECT_EQ(parsed_in(v.ptr(), "<include src=\"http://app/home-part.htm\"/>", "file:///tmp/local.htm"),
            "include[src=\"home://x.htm\"](\"kept\")");

  // A remote page read into a frame of the local document, and a data: page that a remote page
  // sent there.
  html::element_handle frame(new html::element(html::tag::id_iframe));
  v->doc->append_child(frame, v.ptr());
  tool::handle<html::document> remote(new html::document(u"https://app/remote.htm", html::tag::id_html));
  html::element_handle link(new html::element(html::tag::id_a));
  remote->append_child(link, nullptr);
  struct framed_case {
    const char* name;
    std::string url;
    html::element* initiator;
  } cases[] = {
      {"a remote page", "http://app/part.htm", nullptr},
      {"a data: page a remote page sent", data_page, link.ptr()},
  };
  for (const framed_case& c : cases) {
    tool::handle<html::request> r(new html::request(c.url.c_str(), html::request::document_data));
    r->requester = frame.ptr();
    r->initiator = c.initiator;
    v->load_request_async(r.ptr());
    EXPECT_EQ(dom_test::describe_children(frame.ptr()), refused_tree) << c.name;
  }
  EXPECT_EQ(warnings.lines.size(), 5u);
  for (const std::string& line : warnings.lines)
    EXPECT_NE(line.find("refused: remote markup may not load it"), std::string::npos) << line;
  // A local page in the frame keeps every source.
  tool::handle<html::request> r(new html::request(("file://" + pages_folder() + "/settings.htm").c_str(), html::request::document_data));
  r->requester = frame.ptr();
  v->load_request_async(r.ptr());
  EXPECT_NE(dom_test::describe_children(frame.ptr()).find("toolbar#main"), std::string::npos);
  frame->remove_from_parent(true, v.ptr());
  link->remove_from_parent(true, nullptr);
}

}  // namespace
