// Path arguments: text, "file://" and "home://" URLs become UTF-8 paths, and a path that would
// name another file than the script wrote is refused with a Windows error number, never cut:
// a zero inside, a lone surrogate, 4096 bytes or more, a URL that names no path. The same
// refusal comes from every function that takes a path, in both forms, before any work starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../sys_page.h"
#include "tool/os/paths.h"

namespace {

using sys_test::fs_page;

// What each function makes of the path expression: the errno or TypeError text it throws, or
// "ok" when the path converted.
const char* const path_probe =
    "function probe(p) {"
    "  let calls = [() => sys.fs.statSync(p), () => sys.fs.readFileSync(p), () => sys.fs.openSync(p, 'r'),"
    "    () => sys.fs.readdirSync(p), () => sys.fs.mkdirSync(p), () => sys.fs.splitpath(p), () => sys.fs.stat(p),"
    "    () => sys.fs.readFile(p), () => sys.fs.rename(p, dir + '/x'), () => sys.fs.rename(dir + '/x', p),"
    "    () => sys.fs.copyfileSync(p, dir + '/x')];"
    "  let seen = new Set(calls.map(c => { try { let r = c(); if (r instanceof Promise) r.catch(() => {});"
    "    return 'ok'; } catch (e) { return e instanceof TypeError ? e.message : String(e.errno); } }));"
    "  return [...seen].join('|');"
    "}";

TEST(SysFsPaths, RefusedPathsAreRefusedByEveryFunction) {
  fs_page fs;
  fs.eval(path_probe);
  struct {
    const char* path;
    const char* outcome;
  } cases[] = {
      {"42", "string expected"},
      {"undefined", "string expected"},
      {"({ toString() { return dir } })", "string expected"},
      {"dir + '/a\\0b'", "-4071"},
      {"'\\0'", "-4071"},
      {"'file://' + dir + '/a%00b'", "-4071"},
      {"'file:///..%2F..%2Fetc/passwd'", "-4071"},
      {"'home://..%2F..%2F..%2Fetc%2Fpasswd'", "-4071"},
      {"dir + '/\\uD800x'", "-4080"},
      {"dir + '/x\\uDC00'", "-4080"},
      {"'home://a\\uDE02'", "-4080"},
      {"'file://' + dir + '/\\uD800'", "-4080"},
      {"'/' + 'a'.repeat(4095)", "-4064"},
      {"'/' + '\\u00e9'.repeat(2048)", "-4064"},
      {"'/' + '\\u{1F600}'.repeat(1024)", "-4064"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.eval(std::string("probe(") + c.path + ")"), c.outcome) << c.path;
  EXPECT_EQ(fs.eval("try { sys.fs.statSync() } catch (e) { e.message }"), "string expected");
  EXPECT_EQ(fs.eval("try { sys.fs.rename(dir) } catch (e) { e.message }"), "string expected");
}

// A file at a path of 4095 bytes: that path works, and one byte more is refused rather than
// cut back to it.
TEST(SysFsPaths, LongPathsWorkUpToTheLimitAndAreNeverCut) {
  fs_page fs;
  std::string path = fs.dir;
  while (path.size() + 201 < 4095 - 10) path += "/" + std::string(200, 'd');
  std::filesystem::create_directories(path);
  path += "/" + std::string(4095 - path.size() - 1, 'f');
  ASSERT_EQ(path.size(), 4095u);
  std::ofstream(path) << "long";
  fs.eval("globalThis.longest = " + std::string("'") + path + "'");
  script_test::expect_evals(fs.page, {
      {"sys.fs.statSync(longest).st_size", "4"},
      {"try { sys.fs.statSync(longest + 'x') } catch (e) { e.errno }", "-4064"},
      {"try { sys.fs.readFileSync(longest + '\\u00e9') } catch (e) { e.errno }", "-4064"},
  });
}

TEST(SysFsPaths, UrlsBecomePaths) {
  fs_page fs;
  std::ofstream(fs.dir + "/a b \xC3\xA9.txt") << "abc";
  tool::ustring home = tool::home_path(u"velko_sys_home.txt");
  std::string home_file = tool::string::construct_from_wide(home.to_slice()).c_str();
  std::ofstream(home_file) << "home";
  script_test::expect_evals(fs.page, {
      {"sys.fs.readFileSync('file://' + dir + '/a%20b%20%C3%A9.txt').byteLength", "3"},
      {"sys.fs.readFileSync(dir + '/a b \\u00e9.txt').byteLength", "3"},
      {"sys.fs.readFileSync('home://velko_sys_home.txt').byteLength", "4"},
      {"sys.fs.openSync('home://velko_sys_home.txt', 'r').path.endsWith('/velko_sys_home.txt')", "true"},
  });
  std::filesystem::remove(home_file);
}

}  // namespace
