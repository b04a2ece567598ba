// "fromPath" and "toPath" against Python's pathlib and urllib.request.url2pathname on the same
// POSIX paths: our file URL of a path reads back as the path both in our "toPath" and in
// Python's url2pathname, Python's URL of the path reads back through our "toPath", and "home://"
// URLs name the path Python finds beside the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/strings.h"
#include "support/temp_folder.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;
using test_support::quoted_literal;

const char* const paths[] = {
    "/home/u/a b.txt", "/tmp/100%/x%20y", "/x/a#b/c#", "/x/?q=1&r", "/\xC3\xA9/\xC3\xBC/\xF0\x9F\x98\x80.txt",
    "/\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xAA\x9E x", "/(p)/[b]/!,~;'$@=+", "/dir/", "/",
};
const char* const home_urls[] = {
    "home://a%20b.txt", "home://sub/%C3%A9%23x%25y.txt", "home://sub/../b.txt", "home://s%20t/u",
};

// Reads lines of "path" (tab) "our URL" and writes for each, tab-separated: Python's URI of the
// path, the path as pathlib keeps it (without a trailing '/'), and url2pathname of our URL
// after "file://". Then, for each home URL after them, the path beside the executable.
constexpr const char* path_oracle = R"(
import os, pathlib, sys, urllib.request
lines = open(sys.argv[1], encoding='utf-8').read().split('\n')
home = sys.argv[2]
out = []
for line in lines:
    if '\t' in line:
        path, url = line.split('\t')
        kept = pathlib.PurePosixPath(path)
        out.append('\t'.join([kept.as_uri(), str(kept), urllib.request.url2pathname(url[len('file://'):])]))
    elif line:
        out.append(os.path.normpath(os.path.join(home, urllib.request.url2pathname(line[len('home://'):]))))
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(UrlPathRoundTrip, AgainstPathlibAndUrl2pathname) {
  script_test::scripted_page page("<html><body></body></html>");
  winapi_test::temp_folder folder;
  std::string listing;
  std::vector<std::string> our_urls;
  for (const char* path : paths) {
    std::string p = quoted_literal(path);
    our_urls.push_back(page.eval(("URL.fromPath(" + p + ")").c_str()));
    EXPECT_EQ(page.eval(("URL.toPath(URL.fromPath(" + p + "))").c_str()), path);
    EXPECT_EQ(page.eval(("new URL(URL.fromPath(" + p + ")).hash").c_str()), "") << path;
    listing += std::string(path) + "\t" + our_urls.back() + "\n";
  }
  for (const char* url : home_urls) listing += std::string(url) + "\n";
  std::ofstream(folder.path() / "paths.txt", std::ios::binary) << listing;
  std::string home = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  winapi_test::program_run python =
      winapi_test::run_program("/usr/bin/python3", {"-c", path_oracle, (folder.path() / "paths.txt").string(), home});
  ASSERT_EQ(python.exit_code, 0) << python.output;
  std::vector<std::string> answers = lines_of(python.output);
  ASSERT_EQ(answers.size(), std::size(paths) + std::size(home_urls)) << python.output;

  for (size_t i = 0; i < std::size(paths); ++i) {
    SCOPED_TRACE(paths[i]);
    std::istringstream fields(answers[i]);
    std::string python_uri, kept, read_back;
    ASSERT_TRUE(std::getline(fields, python_uri, '\t') && std::getline(fields, kept, '\t') && std::getline(fields, read_back));
    EXPECT_EQ(read_back, paths[i]) << "url2pathname of " << our_urls[i];
    EXPECT_EQ(page.eval(("URL.toPath(" + quoted_literal(python_uri) + ")").c_str()), kept) << python_uri;
  }
  for (size_t i = 0; i < std::size(home_urls); ++i) {
    SCOPED_TRACE(home_urls[i]);
    std::string h = quoted_literal(home_urls[i]);
    const std::string& beside = answers[std::size(paths) + i];
    EXPECT_EQ(page.eval(("URL.toPath(" + h + ")").c_str()), beside);
    EXPECT_EQ(page.eval(("URL.toPath(URL.fromPath(URL.toPath(" + h + ")))").c_str()), beside);
  }
}

// The road to the settings file: the path of "@env"'s home join, as a path or as a file URL.
TEST(UrlPathRoundTrip, TheSettingsFileBesideTheExecutable) {
  script_test::scripted_page page("<html><body></body></html>", "file:///app/page.htm");
  page.eval("globalThis.E = evalModule('export * from \"@env\"');");
  std::string home = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  expect_evals(page, {
      {"URL.toPath(E.home('settings.json'))", (home + "/settings.json").c_str()},
      {"URL.toPath(E.homeURL('settings.json'))", (home + "/settings.json").c_str()},
      {"URL.toPath(new URL(E.homeURL('a b#1.json')))", (home + "/a b#1.json").c_str()},
  });
}

// The sample's own road: the application-data join under $XDG_CONFIG_HOME, here a folder whose
// name holds a space, '#', '%' and a non-ASCII letter, each of which its file URL encodes.
TEST(UrlPathRoundTrip, TheSettingsFileUnderTheApplicationData) {
  winapi_test::temp_folder folder;
  std::string config = (folder.path() / "cfg a#1%20\xC3\xA9").string();
  winapi_test::environment_guard config_guard{"XDG_CONFIG_HOME", config};
  script_test::scripted_page page("<html><body></body></html>", "file:///app/page.htm");
  page.eval("globalThis.E = evalModule('export * from \"@env\"');");
  std::string settings = config + "/velko-sample/settings.json";
  expect_evals(page, {
      {"URL.toPath(E.pathURL('appdata', 'velko-sample/settings.json'))", settings.c_str()},
      {"URL.toPath(new URL(E.pathURL('appdata', 'velko-sample/settings.json')))", settings.c_str()},
      {"new URL(E.pathURL('appdata', 'velko-sample/settings.json')).hash", ""},
      {"URL.toPath(E.path('appdata', 'velko-sample/settings.json'))", settings.c_str()},
  });
}

}  // namespace
