// A remote document keeps its origin wherever it goes: a data: page it opens includes no local
// file and opens no local program; it may not navigate to a local page; a scheme other than
// http and https never reaches the network and its document counts as remote.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/markup/markup_fixture.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "request_fixture.h"
#include "support/source_tree.h"
#include "winapi_testing.h"

namespace {

std::string origin_pages() { return test_source_path("html/markup/fixtures/pages"); }
std::string origin_local_toolbar() { return "file://" + origin_pages() + "/parts/toolbar.htm"; }

// A plain view that shows the documents it loads.
class origin_view : public html::view {};

class RemoteOrigin : public ::testing::Test {
protected:
  void SetUp() override { v->loader = loader; }

  html::document* show(const std::string& url, const std::string& markup) {
    tool::handle<html::request> r(new html::request(url.c_str(), html::request::document_data));
    r->data.assign(request_test::bytes_of(markup));
    v->load_request(r.ptr());
    return v->get_document();
  }
  bool navigate(const std::string& url, const char16_t* target = u"") {
    tool::value data = tool::value::make_map();
    tool::ustring wide = tool::ustring::construct_utf8(request_test::bytes_of(url));
    data.set_map_item(tool::value::make_string(tool::wchars(u"url")), tool::value::make_string(wide.to_slice()));
    data.set_map_item(tool::value::make_string(tool::wchars(u"target")), tool::value::make_string(tool::wchars(target)));
    return v->get_document()->navigate_to(v.ptr(), data);
  }
  bool includes_toolbar() const { return v->get_document()->find_by_id_in_subtree(u"main", false, false) != nullptr; }
  size_t shell_opens(const std::string& url) {
    winapi_testing::clear_shell_requests();
    navigate(url, u"@system");
    return winapi_testing::shell_requests().size();
  }

  markup_test::debug_capture quiet{0};
  tool::handle<origin_view> v{new origin_view()};
  tool::handle<request_test::test_loader> loader{new request_test::test_loader()};
  std::string data_page = "data:text/html,<include src='" + origin_local_toolbar() + "'>kept</include>";
};

TEST_F(RemoteOrigin, ADataPageOpenedByARemotePageKeepsItsOrigin) {
  for (const char* opener : {"https://example.org/app/index.htm", "http://example.org/index.htm", "about:blank"}) {
    bool remote = std::string(opener).starts_with("http");
    show(opener, "<p>opener</p>");
    ASSERT_TRUE(navigate(data_page)) << opener;
    html::document* d = v->get_document();
    ASSERT_TRUE(d->get_url().scheme == "data") << opener;
    EXPECT_EQ(d->is_remote(), remote) << opener;
    EXPECT_EQ(includes_toolbar(), !remote) << opener;
    // And it hands the origin on again.
    ASSERT_TRUE(navigate("data:text/html,<p>again</p>")) << opener;
    EXPECT_EQ(v->get_document()->is_remote(), remote) << opener;
    EXPECT_EQ(shell_opens("file:///home/user/app/notes.txt"), remote ? 0u : 1u) << opener;
  }
}

TEST_F(RemoteOrigin, ARemotePageMayNotNavigateToALocalOne) {
  std::string local_page = "file://" + origin_pages() + "/settings.htm";
  for (const std::string& url : {local_page, std::string("home://settings.htm"), std::string("this://app/settings.htm"),
                                 std::string("res:settings.htm"), origin_pages() + "/settings.htm"}) {
    html::document* remote = show("https://example.org/app/index.htm", "<p>remote</p>");
    navigate(url);
    EXPECT_EQ(v->get_document(), remote) << url;
  }
  // A local page goes there.
  html::document* local = show("file:///tmp/index.htm", "<p>local</p>");
  navigate(local_page);
  EXPECT_NE(v->get_document(), local);
}

TEST_F(RemoteOrigin, OnlyHttpAndHttpsGoToTheNetwork) {
  show("file:///tmp/index.htm", "<p>local</p>");
  navigate("foo://127.0.0.1:8080/page.htm");
  navigate("ws://127.0.0.1:8080/page.htm");
  EXPECT_EQ(loader->sends, 0);
  navigate("http://127.0.0.1:8080/page.htm");
  EXPECT_EQ(loader->sends, 1);
  loader->taken();

  // A page of another scheme is remote: it reaches no local file and opens no local program.
  html::document* d = show("foo://127.0.0.1:8080/page.htm", "<include src='" + origin_local_toolbar() + "'>kept</include>");
  EXPECT_TRUE(d->is_remote());
  EXPECT_FALSE(includes_toolbar());
  EXPECT_EQ(shell_opens("file:///home/user/app/notes.txt"), 0u);
}

}  // namespace
