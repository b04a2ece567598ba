// Serving requests from every source in its order, with what each answer leaves in the
// request, the requesting element and its document. Archives are made with zip, files live
// in a folder of the test's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "api/engine_options.h"
#include "api/global_loader_hook.h"
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/markup/markup_fixture.h"
#include "request_fixture.h"
#include "support/source_tree.h"
#include "support/temp_folder.h"
#include "support/strings.h"
#include "tool/codecs/cabinet.h"
#include "tool/os/paths.h"

namespace {

using html::request;
using request_test::test_view;

// Sets up files, archives, a host, an application hook and a loader around one view, with bodies
// that name their origin, so the text a request ends with tells which source answered. SetUp
// writes the files before it zips them and opens the archive before it mounts it; serve then puts
// one request through the view and writes what it left as one line. The hook and the home folder
// lie outside the fixture's own objects and folder, so TearDown has to undo them itself.
class RequestServing : public ::testing::Test {
protected:
  void SetUp() override {
    dir = folder.path().string();
    request_test::write_file(dir + "/a.htm", "<p>file</p>");
    request_test::write_file(dir + "/a b.htm", "<p>spaced</p>");
    request_test::write_file(dir + "/x#y.htm", "<p>hash</p>");
    request_test::write_file(dir + "/x", "<p>not this one</p>");
    request_test::write_file(dir + "/site/index.htm", "<p>index</p>");
    request_test::write_file(dir + "/site/sub/page.htm", "<p>page</p>");
    request_test::write_file(dir + "/site/hash#name.htm", "<p>named</p>");
    // An item without bytes and, below, an item that is a folder: the archive answers 404 for
    // both, as it does for a name it lacks.
    request_test::write_file(dir + "/site/empty.htm", "");
    std::filesystem::create_directories(dir + "/site/dir");
    request_test::write_file(dir + "/main/main.html", "<p>main</p>");
    // This folder has neither index.htm nor main.html, so its archive has no entry document and is
    // served as the plain bytes of the zip.
    request_test::write_file(dir + "/none/other.htm", "<p>other</p>");
    // home: URLs reach only the executable's folder: a folder of the test's own there.
    home_name = "velko-serving-" + std::to_string(getpid());
    // The process id in the name keeps test processes that run at once out of each other's folder.
    // The name is joined without a separator, so the home path has to end in one.
    home_dir = test_support::utf8(tool::full_path(tool::home_path(u""))) + home_name;
    request_test::write_file(home_dir + "/x#y.htm", "<p>hash</p>");
    // Zipping from inside the folder makes the item names relative to it, sub/page.htm and not
    // site/sub/page.htm, which is how the mounts look them up. The archive is written one level
    // up, so it does not pack itself.
    ASSERT_EQ(request_test::run_in(dir + "/site", "zip -qr ../site.zip ."), 0);
    ASSERT_EQ(request_test::run_in(dir + "/main", "zip -qr ../main.zip ."), 0);
    ASSERT_EQ(request_test::run_in(dir + "/none", "zip -qr ../none.zip ."), 0);
    site = new tool::cabinet();
    ASSERT_GT(site->open_from_memory(tool::array<uint8_t>(request_test::bytes_of(read_file(dir + "/site.zip"))), nullptr), 0u);

    v = new test_view("file://" + dir + "/page.htm");
    v->add_mount("this://app", site);
    host = new request_test::test_host();
    host->supplies["host:answer"] = "<p>host</p>";
    host->delays.push_back("host:later");
    v->set_window_delegate(host.ptr());
    v->doc->url_aliases.set("alias:", "docmount://");
    v->doc->add_mount("docmount://", site);
    loader = new request_test::test_loader();
    v->loader = loader;
    // The hook fills the output for hook: URLs and leaves it untouched for others, which is how it
    // declines them: the network rows still reach the loader.
    engine_api::set_global_loader_hook([](tool::chars url, tool::array<uint8_t>& out) {
      if (url.starts_with(tool::chars("hook:"))) out.assign(request_test::bytes_of("<p>hooked</p>"));
    });
  }
  void TearDown() override {
    // The hook is global and would stay in place for later tests of the process. home_dir is
    // removed by hand because it is not inside the temporary folder.
    engine_api::set_global_loader_hook(nullptr);
    v->abort_pending_requests();
    std::filesystem::remove_all(home_dir);
  }

  // What serving left: whether it answered at once, the status and ok flag, the completions
  // run, the data, the MIME type, the final URL, the requester's states and the document's
  // counts.
  std::string serve(const std::string& url, int kind, bool with_requester) {
    tool::handle<request> r(new request(tool::chars(url.data(), url.size()), kind));
    html::element_handle img(new html::element(html::tag::id_p));
    v->doc->append_child(img, v.ptr());
    // Without a requester the test asks as the host does.
    if (with_requester)
      r->requester = img.ptr();
    else
      r->asked_by_host = true;
    // Counted rather than flagged, so that callbacks run twice would show: an answered row expects
    // exactly 1, a pending one 0.
    int completions = 0;
    r->add_callback([&](request*) {
      ++completions;
      return false;
    });
    bool answered = v->serve_request(r.ptr());
    // An answer at once is a completed request: nobody may be left waiting for it.
    EXPECT_EQ(answered, r->is_done()) << url;
    // The ok flag stands beside the status because 0 alone is ambiguous: a file that was read
    // gives "answered 0 ok", a request still waiting gives "pending 0 -".
    std::string out = std::string(answered ? "answered" : "pending") + " " + std::to_string(r->status) +
                      (r->ok ? " ok" : " -") + " completions=" + std::to_string(completions) + " [" +
                      request_test::text_of(r->data_bytes()) + "]";
    if (!r->content_type.is_empty()) out += " type=" + std::string(r->content_type.c_str());
    if (!r->real_url.is_empty()) out += " final=" + std::string(r->real_url.c_str());
    // The two states are expected on the requester of a pending request. Without a requester the
    // element was never tied to the request, so a pending network image shows neither.
    if (img->has_state(html::state::busy)) out += " busy";
    if (img->has_state(html::state::incomplete)) out += " incomplete";
    // An unset count is written as "-", so it cannot be mistaken for a count that went back to 0.
    auto count = [](int32_t n) { return n == html::document::count_unset ? std::string("-") : std::to_string(n); };
    out += " resources=" + count(v->doc->pending_resources) + " sheets=" + count(v->doc->pending_style_sheets);
    // The pending rows are not finished by the test, so their counts would run on into the next
    // row. Setting both back lets a row show just what its own request did.
    v->doc->pending_resources = v->doc->pending_style_sheets = html::document::count_unset;
    img->remove_from_parent(true, v.ptr());
    return out;
  }

  // The name is joined as it stands, without escaping, so a caller writes %20, # or ? exactly as
  // the URL should carry them.
  std::string file_url(const std::string& name) { return "file://" + dir + "/" + name; }

  winapi_test::temp_folder folder;
  std::string dir;
  std::string home_name;
  std::string home_dir;
  tool::handle<tool::cabinet> site;
  tool::handle<test_view> v;
  tool::handle<request_test::test_host> host;
  // Held here as well as by the view, so a test can ask it afterwards what was sent.
  tool::handle<request_test::test_loader> loader;
};

// One row of the table. The expected text is compared with the whole line that serve builds, so a
// change to that format has to be made in the rows too.
struct serve_case {
  const char* name;
  std::string url;
  // The kind decides the bookkeeping and the treatment of archives. Pending requests of kinds 1
  // and 2 raise the resource count, 2 raises the sheet count as well, and 4 raises neither. A zip
  // file is opened for its entry document with kinds 0 and 2, but handed over as bytes with kind
  // 1.
  int kind;
  bool requester;
  std::string expected;
};

// The rows share one view and run in order. The warnings, the URLs sent and the first completion
// checked at the end follow that order, so a row that is moved or added may need those lists
// changed too.
TEST_F(RequestServing, EverySourceInItsOrder) {
  const std::string zip_bytes = read_file(dir + "/none.zip");
  const std::string builtin_sheet = read_file(test_source_path("../engine/resources/color-selector.css"));
  // An empty sheet would let the built-in row pass without proving that the resource was found, so
  // the test stops here instead.
  ASSERT_FALSE(builtin_sheet.empty());
  // A # means something different to each source. In an archive it belongs to the item name
  // (hash#name.htm), after a file it starts an anchor that is dropped (a.htm#top), after a zip
  // file it names the item to open (site.zip#sub/page.htm), and in a home: URL it is part of the
  // file name and comes back as %23 in the final URL. The climbing rows hide their slashes as %2F:
  // in sub/..%2F..%2Findex.htm the first .. undoes sub and the second leaves the root, hence 403.
  const serve_case cases[] = {
      {"view archive", "this://app/index.htm", 0, false, "answered 200 ok completions=1 [<p>index</p>] resources=- sheets=-"},
      {"view archive, item with #", "this://app/hash#name.htm", 0, false,
       "answered 200 ok completions=1 [<p>named</p>] resources=- sheets=-"},
      {"view archive, missing item", "this://app/missing.htm", 0, false, "answered 404 - completions=1 [] resources=- sheets=-"},
      {"view archive, directory", "this://app/dir/", 0, false, "answered 404 - completions=1 [] resources=- sheets=-"},
      {"view archive, empty item", "this://app/empty.htm", 0, false, "answered 404 - completions=1 [] resources=- sheets=-"},
      {"host supplies", "host:answer", 5, false, "answered 0 ok completions=1 [<p>host</p>] resources=- sheets=-"},
      {"host keeps it", "host:later", 1, true, "pending 0 - completions=0 [] busy incomplete resources=1 sheets=-"},
      {"alias to a document archive", "alias:sub/page.htm", 0, false,
       "answered 0 ok completions=1 [<p>page</p>] resources=- sheets=-"},
      {"alias, missing item", "alias:nothing.htm", 0, false, "answered 404 - completions=1 [] resources=- sheets=-"},
      {"application hook", "hook:x", 5, false, "answered 0 ok completions=1 [<p>hooked</p>] resources=- sheets=-"},
      {"network style sheet", "http://net.test/a.css", 2, true, "pending 0 - completions=0 [] busy incomplete resources=1 sheets=1"},
      {"network image", "https://net.test/i.png", 1, false, "pending 0 - completions=0 [] resources=1 sheets=-"},
      {"network script", "http://net.test:8080/s.js", 4, false, "pending 0 - completions=0 [] resources=- sheets=-"},
      {"a host without a port", "foo://net.test/x", 0, false, "answered 404 - completions=1 [] resources=- sheets=-"},
      {"built-in resource", "trovex:color-selector.css", 2, false,
       "answered 0 ok completions=1 [" + builtin_sheet + "] resources=- sheets=-"},
      {"built-in resource missing", "trovex:none.css", 2, false, "answered 404 - completions=1 [] resources=- sheets=-"},
      {"res", "res:icon", 5, false, "answered 404 - completions=1 [] resources=- sheets=-"},
      {"data", "data:text/plain,a%20b", 5, false, "answered 0 ok completions=1 [a b] type=text/plain resources=- sheets=-"},
      {"data, base64 only", "data:;base64,SGVs bG8=", 5, false, "answered 0 ok completions=1 [Hello] resources=- sheets=-"},
      {"data without a comma", "data:text/plain", 5, false, "answered 0 ok completions=1 [] resources=- sheets=-"},
      {"file", file_url("a.htm"), 0, false, "answered 0 ok completions=1 [<p>file</p>] resources=- sheets=-"},
      {"file, escaped name", file_url("a%20b.htm"), 0, false, "answered 0 ok completions=1 [<p>spaced</p>] resources=- sheets=-"},
      {"file, anchor", file_url("a.htm#top"), 0, false, "answered 0 ok completions=1 [<p>file</p>] resources=- sheets=-"},
      {"file, query", file_url("a.htm?v=1"), 1, false, "answered 0 ok completions=1 [<p>file</p>] resources=- sheets=-"},
      {"file, query and anchor", file_url("a.htm?1#top"), 2, false,
       "answered 0 ok completions=1 [<p>file</p>] resources=- sheets=-"},
      {"file, bare path", dir + "/a.htm", 0, false, "answered 0 ok completions=1 [<p>file</p>] resources=- sheets=-"},
      {"file, bare path with a query", dir + "/a.htm?x", 0, false,
       "answered 0 ok completions=1 [<p>file</p>] resources=- sheets=-"},
      {"file missing", file_url("missing.htm"), 0, false, "answered 2 - completions=1 [] resources=- sheets=-"},
      {"file, encoded zero", file_url("a.htm%00.png"), 1, false, "answered 123 - completions=1 [] resources=- sheets=-"},
      {"zip document", file_url("site.zip"), 0, false,
       "answered 0 ok completions=1 [<p>index</p>] final=" + file_url("site.zip/index.htm") + " resources=- sheets=-"},
      {"zip document, named item", file_url("site.zip#sub/page.htm"), 0, false,
       "answered 0 ok completions=1 [<p>page</p>] final=" + file_url("site.zip/sub/page.htm") + " resources=- sheets=-"},
      {"zip document, main.html", file_url("main.zip"), 2, false,
       "answered 0 ok completions=1 [<p>main</p>] final=" + file_url("main.zip/main.html") + " resources=- sheets=-"},
      {"zip without an entry document", file_url("none.zip"), 0, false,
       "answered 0 ok completions=1 [" + zip_bytes + "] resources=- sheets=-"},
      {"zip as an image", file_url("main.zip"), 1, false,
       "answered 0 ok completions=1 [" + read_file(dir + "/main.zip") + "] resources=- sheets=-"},
      {"home, a # in the name", "home://" + home_name + "/x#y.htm", 0, false,
       "answered 0 ok completions=1 [<p>hash</p>] final=file://" + home_dir + "/x%23y.htm resources=- sheets=-"},
      {"home, climbing out with an encoded slash", "home://" + home_name + "/..%2F..%2F" + home_name + "/x#y.htm", 0, false,
       "answered 123 - completions=1 [] resources=- sheets=-"},
      {"home, a full path outside the folder", "home://" + dir + "/a.htm", 0, false,
       "answered 123 - completions=1 [] resources=- sheets=-"},
      {"application archive, climbing out", "this://app/sub/..%2F..%2Findex.htm", 0, false,
       "answered 403 - completions=1 [] resources=- sheets=-"},
  };
  // Made before the loop, since it has to be in place when the rows run to catch their lines.
  markup_test::debug_capture warnings;
  for (const serve_case& c : cases) EXPECT_EQ(serve(c.url, c.kind, c.requester), c.expected) << c.name;
  // Comparing the whole list also proves that the other failures are silent: a missing archive
  // item, built-in resource or res: URL gives 404 and no line. The error number in a file's line
  // is the status its row expects, 2 or 123.
  EXPECT_EQ(warnings.lines,
            (std::vector<std::string>{
                "0 1: failed to load \"" + dir + "/missing.htm\" file, error=2\n",
                "0 1: failed to load \"" + dir + "/a.htm%00.png\" file, error=123\n",
                "0 1: failed to load \"home://" + home_name + "/..%2F..%2F" + home_name + "/x#y.htm\" file, error=123\n",
                "0 1: failed to load \"home://" + dir + "/a.htm\" file, error=123\n",
                "0 1: \"this://app/sub/..%2F..%2Findex.htm\" refused: its path climbs out of its root\n"}));
  // The loader got the three network requests, the URLs as asked.
  std::vector<std::string> sent;
  for (const tool::handle<request>& r : loader->taken()) sent.push_back(r->url.c_str());
  EXPECT_EQ(sent, (std::vector<std::string>{"http://net.test/a.css", "https://net.test/i.png", "http://net.test:8080/s.js"}));
  // The host saw the completions first.
  EXPECT_EQ(host->completed.front(), "this://app/index.htm");
}

// Opening a zip document has a lasting effect on the view, so the order of the calls matters: the
// first one mounts the archive that the next two rely on.
TEST_F(RequestServing, AZipDocumentMountsItsArchive) {
  serve(file_url("site.zip#sub/page.htm"), 0, false);
  // The entry's relative URLs are answered by the mounted archive, before the files.
  EXPECT_EQ(serve(file_url("site.zip/index.htm"), 0, false), "answered 200 ok completions=1 [<p>index</p>] resources=- sheets=-");
  // The status shows who answered. The mounted archive reports a missing item as 404, where the
  // file source would have given 2, as it does for missing.htm in the table.
  EXPECT_EQ(serve(file_url("site.zip/gone.htm"), 0, false), "answered 404 - completions=1 [] resources=- sheets=-");
}

// The child has no mount and no host of its own, so an answer can come only by way of the parent
// view set here. Both requests are answered at once, which is why serve_request returns true.
TEST_F(RequestServing, ParentViewsServeWhatAChildCannot) {
  tool::handle<test_view> child(new test_view("file://" + dir + "/child.htm"));
  child->set_parent_view(v.ptr());
  tool::handle<request> mounted(new request("this://app/sub/page.htm", request::document_data));
  mounted->asked_by_host = true;
  EXPECT_TRUE(child->serve_request(mounted.ptr()));
  EXPECT_EQ(request_test::text_of(mounted->data_bytes()), "<p>page</p>");
  // The parent's host answers after the child's own sources.
  tool::handle<request> hosted(new request("host:answer", request::raw_data));
  EXPECT_TRUE(child->serve_request(hosted.ptr()));
  EXPECT_EQ(request_test::text_of(hosted->data_bytes()), "<p>host</p>");
  EXPECT_EQ(hosted->notify_view.ptr(), child.ptr()) << "the first view keeps the request";
  child->set_parent_view(nullptr);
}

// The loaders are made directly from the option's two values, without storing the option, and told
// apart by their type names.
TEST_F(RequestServing, EngineOptionEighteenChoosesTheLoader) {
  EXPECT_EQ(html::make_network_loader(0)->get_type_name(), tool::chars("html.win_inet_client"));
  EXPECT_EQ(html::make_network_loader(1)->get_type_name(), tool::chars("http.inet_client_internal"));
}

// The option is changed after the view was given its loader. The request must still go to that
// one, so both the pointer and its count of sends are checked.
TEST_F(RequestServing, AViewKeepsItsFirstLoader) {
  engine_api::store_engine_option(engine_api::option::network_loader, 1);
  tool::handle<request> r(new request("http://net.test/b.htm", request::raw_data));
  v->serve_request(r.ptr());
  EXPECT_EQ(v->loader.ptr(), loader.ptr());
  EXPECT_EQ(loader->sends.load(), 1);
  // The option belongs to the engine and not to the view, so it is set back to 0 for the tests
  // that follow.
  engine_api::store_engine_option(engine_api::option::network_loader, 0);
}

TEST_F(RequestServing, PendingRequestsAreListedUntilTheyComplete) {
  tool::handle<request> a(new request("http://net.test/a.htm", request::raw_data));
  tool::handle<request> b(new request("http://net.test/b.htm", request::raw_data));
  v->serve_request(a.ptr());
  v->serve_request(b.ptr());
  ASSERT_EQ(v->pending_requests.length(), 2u);
  a->finish(200);
  // The list is checked after the posted work has run, because finish only ends the request and
  // the view learns of it through that work.
  v->drain_posted(true);
  ASSERT_EQ(v->pending_requests.length(), 1u);
  EXPECT_EQ(v->pending_requests[0].ptr(), b.ptr());
  // A gone request leaves its slot to the next one.
  b = nullptr;
  // The loader keeps a handle to b as well. Taking its list and dropping the result releases that
  // handle, so nothing here holds b any longer. The list must not keep a request alive itself, or
  // c below would make its length 2.
  loader->taken();
  tool::handle<request> c(new request("http://net.test/c.htm", request::raw_data));
  v->serve_request(c.ptr());
  ASSERT_EQ(v->pending_requests.length(), 1u);
  EXPECT_EQ(v->pending_requests[0].ptr(), c.ptr());
  // Aborting them all completes them with status 0 and lists nothing more.
  int aborted = 0;
  // An abort is told from other endings by status 0 without the ok flag, so only that pair is
  // counted.
  c->add_callback([&](request* q) {
    aborted += q->status == 0 && !q->ok;
    return true;
  });
  v->abort_pending_requests();
  v->drain_posted(true);
  EXPECT_EQ(aborted, 1);
  EXPECT_TRUE(v->pending_requests.is_empty());
  // After the abort the view lists no new request, yet d must not be left waiting: it ends with
  // -1, which differs both from the 0 of an aborted request and from the 0 a request starts with.
  tool::handle<request> d(new request("http://net.test/d.htm", request::raw_data));
  v->serve_request(d.ptr());
  EXPECT_TRUE(v->pending_requests.is_empty()) << "not accepting";
  v->drain_posted(true);
  EXPECT_EQ(d->status, -1) << "and no loader";
}

}  // namespace
