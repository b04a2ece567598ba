// "watch" and WatchFS: the changes of a folder tree (a folder made and one renamed after the watch
// began among them) and of one file, as inotifywait reports the same steps; "close" and
// collection ending the watch; a callback that throws; "path" and the errors of "watch"; a
// folder the kernel refuses to watch; a name that is no UTF-8.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../sys_page.h"
#include "inotify_oracle.h"
#include "watch_refusal.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/idle_pump.h"

namespace {

namespace fs = std::filesystem;
using sys_test::fs_page;
using sys_test::inotify_oracle;
using sys_test::write_file;
using sys_test::without_repeats;

// Runs the thread's idle steps for a while: long enough for the kernel's events to arrive and
// for the watch to follow a folder that appeared.
void pump_for(int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    qjs::idle_pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The global "seen" as lines "name events status", without the status when it is 0.
std::vector<std::string> seen_events(fs_page& page) {
  std::vector<std::string> lines;
  std::string all = page.eval("seen.join('\\n')");
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    lines.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string lines_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

constexpr char record_events[] =
    "globalThis.seen = []; globalThis.w = sys.fs.watch(target, function (name, events, status) {"
    " seen.push(name + ' ' + events + (status ? ' ' + status : '')); if (this !== w) seen.push('this') })";

// Runs each step, the script's watch and inotifywait both watching the target, and compares what
// the two saw.
void expect_oracle_events(fs_page& page, const std::string& target, bool tree,
                          const std::vector<std::function<void()>>& steps) {
  inotify_oracle oracle(target, tree);
  page.eval("globalThis.target = '" + target + "'");
  ASSERT_EQ(page.eval(record_events), "[object WatchFS]");
  // After each step both sides catch up (a loaded machine may take a while), then the loop runs
  // a little longer, so that both follow a folder the step made before the next step uses it.
  auto caught_up = [&] { return without_repeats(oracle.events()).size() == without_repeats(seen_events(page)).size(); };
  for (const auto& step : steps) {
    step();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    do pump_for(10);
    while (!caught_up() && std::chrono::steady_clock::now() < until);
    pump_for(40);
  }
  std::vector<std::string> expected = without_repeats(oracle.events());
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(lines_text(without_repeats(seen_events(page))), lines_text(expected));
  page.eval("w.close()");
}

TEST(SysFsWatch, TreeChangesMatchTheKernelsOwnReader) {
  fs_page page;
  std::string t = page.dir + "/tree";
  fs::create_directories(t + "/a/b");
  write_file(t + "/a/b/old.txt", "x");
  expect_oracle_events(page, t, true, {
      [&] { write_file(t + "/top.txt", "one"); },
      [&] { write_file(t + "/a/b/old.txt", "two"); },
      [&] { fs::rename(t + "/a/b/old.txt", t + "/a/b/new.txt"); },
      [&] { fs::create_directory(t + "/made"); },
      [&] { write_file(t + "/made/inside.txt", "three"); },
      [&] { fs::create_directory(t + "/made/deeper"); },
      [&] { write_file(t + "/made/deeper/low.txt", "four"); },
      // a folder of the name of its own: its changes are its entry's, not the folder's
      [&] { fs::create_directory(t + "/made/deeper/deeper"); },
      [&] { write_file(t + "/made/deeper/deeper/lowest.txt", "five"); },
      [&] { fs::rename(t + "/a", t + "/moved"); },
      [&] { write_file(t + "/moved/b/after.txt", "five"); },
      [&] { fs::remove(t + "/top.txt"); },
      [&] { fs::remove_all(t + "/made"); },
      [&] { fs::create_directory(t + "/made"); },
      [&] { write_file(t + "/made/again.txt", "six"); },
      // made again at once, where the file system gives it the inode number it had
      [&] { fs::remove_all(t + "/made"); fs::create_directory(t + "/made"); },
      [&] { write_file(t + "/made/last.txt", "seven"); },
  });
}

TEST(SysFsWatch, FileChangesMatchTheKernelsOwnReader) {
  fs_page page;
  std::string f = page.dir + "/one.txt";
  write_file(f, "x");
  expect_oracle_events(page, f, false, {
      [&] { write_file(f, "changed"); },
      [&] { fs::permissions(f, fs::perms::owner_read, fs::perm_options::remove); },
      [&] { std::ofstream(f, std::ios::app) << "more"; },
      [&] { write_file(page.dir + "/beside.txt", "not watched"); },
      [&] { fs::rename(f, page.dir + "/renamed.txt"); },
  });
}

TEST(SysFsWatch, CloseAndCollectionEndTheWatch) {
  fs_page page;
  struct {
    const char* name;
    const char* start;  // leaves the watch to end, counting its calls in "calls"
  } cases[] = {
      {"close", "let w = sys.fs.watch(dir, () => ++calls); w.close()"},
      {"close in the callback", "globalThis.kept = sys.fs.watch(dir, function () { ++calls; this.close() })"},
      {"dropped", "sys.fs.watch(dir, () => ++calls)"},
      {"dropped, its callback holding it", "let w = sys.fs.watch(dir, () => { ++calls; w })"},
  };
  int file = 0;
  for (const auto& c : cases) {
    page.eval(std::string("globalThis.calls = 0; (function () {") + c.start + "})()");
    JS_RunGC(JS_GetRuntime(page.page.js()));
    for (int i = 0; i < 2; ++i) {
      write_file(page.dir + "/f" + std::to_string(++file), "x");
      pump_for(100);
    }
    EXPECT_EQ(page.eval("calls"), std::string(c.name) == "close in the callback" ? "1" : "0") << c.name;
  }
}

// "pump"(): runs the thread's idle step from inside a script, as a modal dialog's loop does.
JSValue pump_from_script(JSContext*, JSValueConst, int, JSValueConst*) {
  qjs::idle_pump();
  return JS_UNDEFINED;
}

// A callback that closes its watch and then lets the loop run (a dialog asking what to do about
// the change) sees the handles finish closing and the watch let go before it returns.
TEST(SysFsWatch, ACallbackThatClosesItsWatchAndRunsTheLoopReturnsSafely) {
  fs_page page;
  JSContext* ctx = page.page.js();
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_SetPropertyStr(ctx, global.get(), "pump", JS_NewCFunction(ctx, pump_from_script, "pump", 0));
  fs::create_directory(page.dir + "/sub");
  page.eval("globalThis.calls = 0; globalThis.w = sys.fs.watch(dir, function () {"
            " ++calls; this.close(); for (let i = 0; i < 20; ++i) pump() })");
  write_file(page.dir + "/sub/one", "x");
  write_file(page.dir + "/two", "x");
  pump_for(200);
  EXPECT_EQ(page.eval("calls"), "1");
}

TEST(SysFsWatch, AWatchOpenWhenItsPageEndsEndsWithIt) {
  std::string dir;
  {
    fs_page page;
    dir = page.dir;
    page.eval("globalThis.w = sys.fs.watch(dir, () => 0)");
    fs::create_directory(page.dir + "/sub");
    pump_for(50);
    write_file(page.dir + "/sub/pending", "x");  // its event still unread when the page goes
  }
  pump_for(50);
  EXPECT_FALSE(fs::exists(dir));
}

// A name on disk is any bytes: what is no UTF-8 arrives as replacement characters.
TEST(SysFsWatch, ANameThatIsNoUtf8ArrivesAsText) {
  fs_page page;
  page.eval("globalThis.names = []; globalThis.w = sys.fs.watch(dir, (name) => names.push(name))");
  write_file(page.dir + "/bad\xff\xc3.txt", "x");
  ASSERT_TRUE(page.pump_until("names.length >= 1"));
  EXPECT_EQ(page.eval("names[0] == 'bad\\ufffd\\ufffd.txt'"), "true");
  page.eval("w.close()");
}

TEST(SysFsWatch, ThrowingCallbackIsReportedAndTheWatchGoesOn) {
  fs_page page;
  page.eval("globalThis.calls = 0; globalThis.w = sys.fs.watch(dir, () => { if (++calls == 1) throw new Error('watcher failed') })");
  write_file(page.dir + "/first", "x");
  ASSERT_TRUE(page.pump_until("calls >= 1"));
  fs::remove(page.dir + "/first");
  EXPECT_TRUE(page.pump_until("calls >= 3"));
  EXPECT_NE(page.page.view->sink->all().find("watcher failed"), std::string::npos) << page.page.view->sink->all();
  page.eval("w.close()");
}

TEST(SysFsWatch, PathAndErrors) {
  fs_page page;
  // A path of more than 1023 bytes, which "path" cannot give back.
  std::string deep = page.dir;
  while (deep.size() < 1100) deep += "/" + std::string(200, 'd');
  fs::create_directories(deep);
  page.eval("globalThis.deep = '" + deep + "'");
  struct {
    const char* source;
    const char* expected;
  } cases[] = {
      {"let w = sys.fs.watch(dir, () => 0); let p = w.path; w.close(); return p == dir", "true"},
      {"let w = sys.fs.watch('file://' + dir, () => 0); let p = w.path; w.close(); return p == dir", "true"},
      {"let w = sys.fs.watch(dir, () => 0); w.close(); return String(w.path)", "undefined"},
      {"let w = sys.fs.watch(dir, () => 0); w.close(); try { w.close() } catch (e) { return e instanceof TypeError && e.message }",
       "WatchFS object expected"},
      {"let w = sys.fs.watch(dir, () => 0); let t = Object.prototype.toString.call(w); w.close(); return t", "[object WatchFS]"},
      {"let w = sys.fs.watch(deep, () => 0); try { w.path } catch (e) { return e.errno + ' ' + e.message } finally { w.close() }",
       "-4060 no buffer space available"},
      {"try { sys.fs.watch(dir + '/missing', () => 0) } catch (e) { return e.errno + ' ' + e.message }",
       "-4058 no such file or directory"},
      {"try { sys.fs.watch(dir, 5) } catch (e) { return e instanceof TypeError && e.message }", "no callback function provided"},
      {"try { sys.fs.watch(dir) } catch (e) { return e instanceof TypeError && e.message }", "no callback function provided"},
      {"try { sys.fs.watch(5, () => 0) } catch (e) { return e instanceof TypeError && e.message }", "string expected"},
      {"return sys.fs.watch.length + typeof sys.fs.sync.watch + typeof sys.fs.watchSync", "1undefinedundefined"},
  };
  for (const auto& c : cases) EXPECT_EQ(page.eval(std::string("(() => { ") + c.source + " })()"), c.expected) << c.source;
}

TEST(SysFsWatch, RefusedFolderReachesTheCallbackAndTheRestIsWatched) {
  fs_page page;
  fs::create_directories(page.dir + "/refused-early");
  fs::create_directories(page.dir + "/kept");
  sys_test::watch_refusal refusal("refused");
  page.eval("globalThis.seen = []; globalThis.w = sys.fs.watch(dir, (name, events, status) => seen.push(name + ' ' + events + ' ' + status))");
  ASSERT_TRUE(page.pump_until("seen.length >= 1"));
  fs::create_directory(page.dir + "/refused-late");
  pump_for(100);
  write_file(page.dir + "/kept/file", "x");
  pump_for(100);
  page.eval("w.close()");
  EXPECT_EQ(lines_text(without_repeats(seen_events(page))),
            "refused-early 0 -4055\nrefused-late 1 0\nrefused-late 0 -4055\nkept/file 1 0\nkept/file 2 0\n");
}

}  // namespace
