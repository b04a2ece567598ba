// The URL module "@url": its exports in both kinds of context, "parse" with one and three
// arguments, the conversions between paths and file URLs against Node's url module on the same
// paths (and back through our own), and "home://" URLs beside the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/strings.h"
#include "xdomjs/modules/node_oracle.h"
#include "xdomjs/runtime/trovex_page.h"

namespace {

using script_test::expect_evals;
using test_support::quoted_literal;

class url_page : public script_test::scripted_page {
public:
  url_page() : scripted_page("<html><body></body></html>", "file:///app/page.htm") {
    eval("globalThis.U = evalModule('export * from \"@url\"');");
  }
};

TEST(UrlModule, ExportsTheGlobalClassAndThreeFunctions) {
  const char* check =
      "Object.keys(U).join() + '|' + (U.URL === URL) + ' ' + U.parse.length + U.fileURLToPath.length +"
      " U.pathToFileURL.length";
  url_page page;
  EXPECT_EQ(page.eval(check), "URL,fileURLToPath,parse,pathToFileURL|true 311");
  EXPECT_EQ(script_test::eval_standalone(check, "@url", "U"), "URL,fileURLToPath,parse,pathToFileURL|true 311");
}

TEST(UrlModule, ParseMakesUrlObjects) {
  url_page page;
  expect_evals(page, {
                         {"const a = U.parse('http://h/a/b.txt?x=1#top'); a instanceof URL", "true"},
                         {"a.toString() == U.parse('http://h/a/b.txt?x=1#top', true, {}).toString()", "true"},
                         {"a.pathname + ' ' + a.search + ' ' + a.hash + ' ' + a.port", "/a/b.txt ?x=1 #top 80"},
                         {"a.toString() == new URL('http://h/a/b.txt?x=1#top').toString()", "true"},
                         // text that does not parse still gives an object with what was found
                         {"U.parse('http://[::1') instanceof URL", "true"},
                         {"U.parse() instanceof URL && U.parse().toString()", ""},
                         {"U.pathToFileURL('/tmp/a.txt').protocol", "file:"},
                         {"U.pathToFileURL('/tmp/a.txt') instanceof URL", "true"},
                     });
}

TEST(UrlModule, PathsAndFileUrlsRoundTripAsNodeWritesThem) {
  const std::vector<std::string> paths = {"/home/u/a b.txt", "/tmp/\xC3\xA9/\xC3\xBC.txt", "/x/y/", "/"};
  std::vector<std::string> node =
      script_test::node_lines("for (const p of process.argv.slice(1)) console.log(require('url').pathToFileURL(p).href)", paths);
  ASSERT_EQ(node.size(), paths.size());
  url_page page;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string path = quoted_literal(paths[i]);
    std::string url = quoted_literal(node[i]);
    EXPECT_EQ(page.eval(("U.pathToFileURL(" + path + ").href").c_str()), node[i]) << paths[i];
    EXPECT_EQ(page.eval(("U.fileURLToPath(U.pathToFileURL(" + path + "))").c_str()), paths[i]) << paths[i];
    EXPECT_EQ(page.eval(("U.fileURLToPath(" + url + ")").c_str()), paths[i]) << paths[i];
    EXPECT_EQ(page.eval(("U.fileURLToPath(new URL(" + url + ")) == U.fileURLToPath(" + url + ")").c_str()), "true")
        << paths[i];
  }
}

TEST(UrlModule, HomeUrlsNameFilesBesideTheProgram) {
  std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  url_page page;
  EXPECT_EQ(page.eval("U.fileURLToPath('home://sub/a%20b.txt')"), folder + "/sub/a b.txt");
  EXPECT_EQ(page.eval("U.fileURLToPath(U.parse('home://c.txt'))"), folder + "/c.txt");
}

TEST(UrlModule, FileUrlToPathTakesStringsAndUrlObjectsOnly) {
  url_page page;
  expect_evals(page, {
                         {"U.fileURLToPath()", "TypeError: URL was deleted"},
                         {"U.fileURLToPath(5)", "TypeError: URL was deleted"},
                         {"U.fileURLToPath({href: 'file:///a'})", "TypeError: URL was deleted"},
                     });
}

}  // namespace
