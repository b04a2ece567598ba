// A remote document keeps its origin wherever it goes: a data: page it opens includes no local
// file and opens no local program; it may not navigate to a local page; a scheme other than
// http and https never reaches the network and its document counts as remote.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/markup/markup_fixture.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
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

// A document request is judged by the documents of its requester and its initiator, remote
// when either is; one that names no live element and not the host is judged remote, and the
// document it loads is remote.
TEST_F(RemoteOrigin, ARequestThatNamesNoDocumentIsJudgedRemote) {
  tool::handle<html::document> local(new html::document(u"file:///app/index.htm", html::tag::id_html));
  tool::handle<html::document> remote(new html::document(u"https://example.org/index.htm", html::tag::id_html));
  html::element_handle in_local(new html::element(html::tag::id_div));
  html::element_handle in_remote(new html::element(html::tag::id_div));
  local->append_child(in_local, nullptr);
  remote->append_child(in_remote, nullptr);
  struct asker_case {
    const char* name;
    html::element* requester;
    html::element* initiator;
    bool host;
    bool remote;
  };
  const asker_case cases[] = {
      {"the host", nullptr, nullptr, true, false},
      {"a local requester", in_local.ptr(), nullptr, false, false},
      {"a local initiator", nullptr, in_local.ptr(), false, false},
      {"nobody", nullptr, nullptr, false, true},
      {"a local frame, opened by a remote page", in_local.ptr(), in_remote.ptr(), false, true},
      {"a frame of a remote page, opened by a local one", in_remote.ptr(), in_local.ptr(), false, true},
  };
  show("file:///tmp/index.htm", "<p>shown</p>");
  std::string local_page = "file://" + origin_pages() + "/settings.htm";
  for (const asker_case& c : cases) {
    for (const std::string& url : {local_page, std::string("data:text/html,<p>data</p>")}) {
      tool::handle<html::request> r(new html::request(url.c_str(), html::request::document_data));
      r->requester = c.requester;
      r->initiator = c.initiator;
      r->asked_by_host = c.host;
      ASSERT_TRUE(v->load_request_sync(r.ptr(), false)) << c.name;
      bool refused = c.remote && url == local_page;
      EXPECT_EQ(r->ok, !refused) << c.name << " " << url;
      EXPECT_EQ(r->status, refused ? 403 : 0) << c.name << " " << url;
      if (refused) continue;
      v->load_request(r.ptr());
      EXPECT_EQ(v->get_document()->is_remote(), c.remote) << c.name << " " << url;
    }
  }
  // An asker that has gone vouches for nothing.
  tool::handle<html::request> r(new html::request(local_page.c_str(), html::request::document_data));
  {
    html::element_handle gone(new html::element(html::tag::id_div));
    r->requester = gone.ptr();
  }
  ASSERT_TRUE(v->load_request_sync(r.ptr(), false));
  EXPECT_EQ(r->status, 403);
  // The host's own load of a window's URL is not judged.
  EXPECT_TRUE(v->load_url(local_page.c_str()));
  EXPECT_FALSE(v->get_document()->is_remote());
  in_local->remove_from_parent(true, nullptr);
  in_remote->remove_from_parent(true, nullptr);
}

}  // namespace
