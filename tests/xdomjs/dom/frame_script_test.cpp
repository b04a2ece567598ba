// The frame's script class "frame" and its calls by name, as a page's scripts reach them:
// loading markup, files and the empty document, saving, media variables, URL and debug mode;
// what a remote page may not do through them; a frame set's "state"; a history's steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/frame_ctl.h"
#include "support/temp_folder.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// Gives each test a temporary folder with two small pages and a way to open a page around a frame
// "f". The page's own markup is passed as text, so its URL need not name an existing file: it
// decides what relative names resolve against and whether the page counts as local or remote.
class FrameScript : public ScriptWindowFixture {
protected:
  // The behaviors are registered before a test opens its page, because the scripts reach the frame
  // through the class its behavior provides.
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    write("a.htm", "<p id=a>a</p>");
    write("b.htm", "<p id=b>b</p>");
  }
  void write(const char* name, const std::string& text) { std::ofstream(folder.path() / name, std::ios::binary) << text; }
  std::string read(const char* name) {
    std::ifstream in(folder.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The path is not escaped. A name with a space needs its "%20" written out, as the first test
  // does for its saved file.
  std::string url(const char* name = "") { return "file://" + (folder.path() / name).string(); }
  // An empty src leaves the attribute out, so the frame starts without a page and the test fills
  // it. The constant "f" declared here is what the evaluated sources refer to.
  void open(const std::string& page_url, const std::string& src) {
    std::string frame = src.empty() ? "<frame id=f></frame>" : "<frame id=f src='" + src + "'></frame>";
    open_page("<html><body>" + frame + "<script>const f = document.getElementById('f');</script></body></html>", 300, 200,
              page_url.c_str());
  }
  // Reaches the frame's document from C++, past the script layer, so a test can check what was
  // really loaded and not just what script is told.
  html::document* hosted() { return html::behavior::frame_ctl::hosted_document(w->get_document()->find_by_id(u"f")); }

  winapi_test::temp_folder folder;
};

// The rows share one page and build on each other, so their order matters. The refused loadHtml(5)
// must leave "a" in place, and the bytes saved from "h" are loaded again as its copy. The media
// variables add up over the calls, {wide} then {tall} then {x}, until the call with true as its
// last argument replaces them all with {y}.
TEST_F(FrameScript, MembersAndNamedMethods) {
  open(url("page.htm"), "a.htm");
  const std::string saved = (folder.path() / "a b.htm").string();
  // Names the same file as the path above, but with its space as "%20". The existence check after
  // the loop uses the plain path, which proves that the URL was unescaped.
  const std::string saved_url = "file://" + (folder.path() / "a%20b.htm").string();
  const std::string by_url = "f.xcall('saveDocument', '" + saved_url + "')";
  const std::string by_path = "f.frame.saveFile('" + (folder.path() / "c.htm").string() + "')";
  struct row {
    std::string source, expected;
    // Set on the rows that load a file by name: they answer true before the next row may rely on
    // the document, so settle() runs in between. Markup and bytes need no such pause, as their
    // rows read the new document in the same expression.
    bool settle = false;
  } rows[] = {
      {"Asset.typeOf(f.frame)", "frame"},
      {"f.frame.url.endsWith('/a.htm')", "true"},
      {"f.frame.document.querySelector('#a').textContent", "a"},
      {"f.frame.loadHtml(5, 'x.htm') + ' ' + (f.frame.document.querySelector('#a') != null)", "false true"},
      {"f.frame.loadHtml('<p id=h>h</p>', 'h 1.htm') + ' ' + f.frame.url.endsWith('/h%201.htm')", "true true"},
      {"new Uint8Array(f.frame.saveBytes()).slice(0, 3).join()", "239,187,191"},
      {"f.frame.loadHtml(f.frame.saveBytes(), 'copy.htm') + ' ' + f.frame.document.querySelector('#h').textContent", "true h"},
      // The URL changes without a reload.
      {"f.frame.url = 'file:///elsewhere/z.htm'; f.frame.url + ' ' + f.frame.document.querySelector('#h').id",
       "file:///elsewhere/z.htm h"},
      {"f.frame.loadFile('b.htm')", "true", true},
      {"f.frame.document.querySelector('#b').id", "b"},
      {"f.frame.loadEmpty() + ' ' + f.frame.url + ' ' + f.frame.document.querySelector('body').children.length",
       "true about:blank 0"},
      {"f.frame.debugMode = true; f.frame.debugMode", "true"},
      {"f.frame.mediaVars = {wide: 1}; f.frame.mediaVars = {tall: 2}; JSON.stringify(f.frame.mediaVars)", "{\"wide\":1,\"tall\":2}"},
      {"f.xcall('mediaVars', {x: 1}); JSON.stringify(f.xcall('mediaVars'))", "{\"wide\":1,\"tall\":2,\"x\":1}"},
      {"f.xcall('mediaVars', {y: 1}, true); JSON.stringify(f.xcall('mediaVars'))", "{\"y\":1}"},
      {"f.xcall('loadDocument', 'a.htm')", "true", true},
      {"f.frame.document.querySelector('#a').id", "a"},
      {"f.xcall('loadDocument', new Uint8Array([60, 112, 32, 105, 100, 61, 107, 62, 107]).buffer) + ' ' + f.frame.document.querySelector('#k').id",
       "true k"},
      {"f.xcall('loadDocument', '<p id=m>m</p>', 'm.htm') + ' ' + f.frame.url.endsWith('/m.htm')", "true true"},
      {"try { f.xcall('loadDocument', 5) } catch (e) { e.message }", "string or bytes expected"},
      {"try { f.xcall('loadDocument', '<p>', 5) } catch (e) { e.message }", "unknown name 'loadDocument'"},
      {"try { f.xcall('saveDocument', 5) } catch (e) { e.message }", "path is not a string"},
      {"f.xcall('clearDocument') + ' ' + f.frame.url", "undefined about:blank"},
      {"new Uint8Array(f.xcall('saveDocument')).length > 3", "true"},
      {by_url, "true"},
      {by_path, "true"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(eval(r.source.c_str()), r.expected) << r.source;
    if (r.settle) settle();
  }
  // A "file:" URL is unescaped as a path: the name has its space.
  EXPECT_TRUE(std::filesystem::exists(saved));
  // The same three bytes that saveBytes() gave in the table as 239, 187 and 191, so a saved file
  // starts like the saved bytes.
  EXPECT_EQ(read("c.htm").substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(read("c.htm").find("<body>"), std::string::npos);
}

// The https address makes the page remote. Its frame is then given markup under a "file:" URL,
// which must not turn the content local. The refusals differ in form: saveFile throws,
// saveDocument answers false, and loadFile answers true although the file never replaces the
// content.
TEST_F(FrameScript, ARemotePageWritesNoFileAndItsFramesStayRemote) {
  open("https://example.org/page.htm", "");
  const std::string path = (folder.path() / "x.htm").string();
  struct row {
    std::string source, expected;
  } rows[] = {
      {"f.frame.loadHtml('<p id=r>r</p>', '" + url("r.htm") + "')", "true"},
      {"try { f.frame.saveFile('" + path + "') } catch (e) { e.message }", "file I/O error"},
      {"f.xcall('saveDocument', '" + url("x.htm") + "')", "false"},
      {"f.frame.loadFile('" + url("a.htm") + "')", "true"},
  };
  for (const row& r : rows) EXPECT_EQ(eval(r.source.c_str()), r.expected) << r.source;
  // Needed before the checks: a load still under way would leave "r" in place for the moment, and
  // the test would pass without proving anything.
  settle();
  ASSERT_TRUE(hosted());
  EXPECT_TRUE(hosted()->is_remote());
  EXPECT_TRUE(hosted()->find_by_id_in_subtree(u"r", false, true)) << "the local file is not loaded";
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The "*" of cols reads back as "1*". A state is taken only with a length for each of the two
// panes, so the array of one is refused and the 50px set before it stays.
TEST_F(FrameScript, AFrameSetsStateIsOneLengthPerPane) {
  open_page("<html><body><frameset id=fs cols='200,*' style='flow:horizontal; width:300px; height:100px'>"
            "<div id=a></div><div id=b></div></frameset>"
            "<script>const fs = document.getElementById('fs'), a = document.getElementById('a');</script></body></html>",
            400, 200);
  expect_cases({
      {"Asset.typeOf(fs.frameset)", "frameset"},
      {"fs.frameset.state.length + ' ' + String(fs.frameset.state[1])", "2 1*"},
      {"fs.frameset.state = ['50px', '1*']; String(fs.frameset.state[0])", "50px"},
      {"try { fs.frameset.state = ['1*']; 'set' } catch (e) { 'refused' }", "refused"},
      {"fs.xcall('framesetState').length", "2"},
  });
  settle();
  // Shows that the state reached the layout: the first pane began at 200 and now measures 50
  // pixels.
  EXPECT_EQ(w->get_document()->find_by_id(u"a")->border_box(w.ptr(), 0).width(), 50);
}

// Here length counts the pages behind the current one and forwardLength those ahead. After a, b, c
// and d they are 3 and 0; back() shows c with 2 and 1, and go(-2) shows a with 0 behind.
TEST_F(FrameScript, AHistoryStepsThroughItsFramesPages) {
  open_page("<html><body><div id=h style='behavior:history'><frame id=f src=a.htm></frame></div>"
            "<script>const h = document.getElementById('h'), f = document.getElementById('f');"
            "const shown = () => f.frame.document.querySelector('p').id;</script></body></html>",
            400, 200, url("page.htm").c_str());
  // Lets a.htm arrive first, since it is the page that the later steps must be able to return to.
  settle();
  // Each row starts where the last one left the history. A step back from the first page answers
  // false, while go(99) from b, with just c and d ahead, stops at d and answers true.
  expect_cases({
      {"Asset.typeOf(h.history)", "history"},
      {"h.history.back() + ' ' + h.history.forward() + ' ' + h.history.go(1)", "false false false"},
      {"for (const id of ['b', 'c', 'd']) f.frame.loadHtml(`<p id=${id}>${id}</p>`, id + '.htm');"
       "h.history.length + ' ' + h.history.forwardLength",
       "3 0"},
      {"h.history.back() + ' ' + shown() + ' ' + h.history.length + ' ' + h.history.forwardLength", "true c 2 1"},
      {"h.history.go(-2) + ' ' + shown() + ' ' + h.history.length", "true a 0"},
      {"h.history.go('x') + ' ' + h.history.go(-1) + ' ' + h.history.length", "false false 0"},
      {"h.history.forward() + ' ' + shown()", "true b"},
      {"h.history.go(99) + ' ' + shown() + ' ' + h.history.forwardLength", "true d 0"},
  });
}

}  // namespace
