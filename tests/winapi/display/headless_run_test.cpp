// Headless runs of a program that drives no tests: once settled, each visible top-level window's
// image is written and the window closed as a user would, after the input script of
// VELKO_INPUT is played; the first presented frame (or the first that shows a pixel) is told
// through VELKO_PRESENTED_FD; and the reader of input scripts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/png_files.h"
#include "support/temp_folder.h"
#include "winapi_testing.h"

extern char** environ;

namespace {

struct run_result {
  int exit_code = -1;
  std::string out, err;
  std::vector<std::string> files;  // what the run left in its folder, sorted
  std::string presented;           // what came through VELKO_PRESENTED_FD
  double seconds = 0;              // from the start to the end
};

constexpr int presented_fd = 9;

std::string read_all(int fd) {
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  return text;
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The environment without the variables of headless runs, plus the given ones.
std::vector<std::string> run_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "VELKO_", 6) != 0) env.push_back(*e);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Runs the program in `folder` (its output beside it, in the folder's parent), killing it
// after 15 s; a pipe is its VELKO_PRESENTED_FD, whose reader may be gone from the start.
run_result run_headless(const std::filesystem::path& folder, const std::vector<std::string>& args,
                        const std::vector<std::string>& extra_env = {}, bool reader_gone = false) {
  std::filesystem::path out_file = folder.parent_path() / (folder.filename().string() + ".out");
  std::filesystem::path err_file = folder.parent_path() / (folder.filename().string() + ".err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  int presented[2];
  if (pipe(presented) != 0) return {};
  posix_spawn_file_actions_adddup2(&actions, presented[1], presented_fd);
  std::vector<std::string> argv_text{VELKO_HEADLESS_WINDOW};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<std::string> env_text = run_environment(extra_env);
  env_text.push_back("VELKO_PRESENTED_FD=" + std::to_string(presented_fd));
  std::vector<char*> argv, env;
  for (std::string& a : argv_text) argv.push_back(a.data());
  for (std::string& e : env_text) env.push_back(e.data());
  argv.push_back(nullptr);
  env.push_back(nullptr);
  pid_t child = 0;
  run_result result;
  auto started = std::chrono::steady_clock::now();
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(presented[1]);
  if (reader_gone) close(presented[0]);
  if (spawned != 0) {
    if (!reader_gone) close(presented[0]);
    return result;
  }
  int status = 0;
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limit) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!reader_gone) {
    result.presented = read_all(presented[0]);
    close(presented[0]);
  }
  result.out = file_text(out_file);
  result.err = file_text(err_file);
  std::filesystem::remove(out_file);
  std::filesystem::remove(err_file);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) result.files.push_back(entry.path().filename());
  std::sort(result.files.begin(), result.files.end());
  return result;
}

constexpr uint32_t page_red = 0xFFDC0000, page_green = 0xFF00A000, page_blue = 0xFF0000DC, yellow = 0xFFE6C800,
                   magenta = 0xFFC800C8, teal = 0xFF007878, last_tick = 0xFFC8C837;

struct closing_case {
  const char* mode;
  std::vector<uint32_t> window_colours;  // velko-window-1.png, -2 ...
  const char* closes;                   // the closes the program printed, in order
};

// Well below the 10 s a run waits at most for its application to settle.
constexpr double settled_run_seconds = 5;

TEST(HeadlessRun, WritesEachVisibleWindowThenClosesIt) {
  const closing_case cases[] = {
      {"", {page_red}, "close main\n"},
      {"two", {page_red, teal}, "close main\nclose other\n"},
      // ten 50 ms ticks that paint: the image waits for the last
      {"ticks", {last_tick}, "close main\n"},
      // a timer that fires for ever and paints nothing leaves the application settled
      {"poll", {page_red}, "close main\n"},
      // a first paint that takes 600 ms: the image waits for it
      {"slow", {page_red}, "close main\n"},
      // a window shown on closing gets a round of its own
      {"ask", {page_red, teal}, "close main\nclose other\n"},
      // a window that never shows leaves nothing to wait for: it is closed without an image
      {"hidden", {}, "close main\n"},
      // one that a timer shows later is waited for
      {"hidden-then-shown", {page_red}, "close main\n"},
  };
  for (const closing_case& c : cases) {
    SCOPED_TRACE(std::string("mode \"") + c.mode + "\"");
    winapi_test::temp_folder folder;
    run_result run = run_headless(folder.path(), {c.mode});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_LT(run.seconds, settled_run_seconds);
    std::string closes;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("close", 0) == 0) closes += line + "\n";
    EXPECT_EQ(closes, c.closes);
    EXPECT_NE(run.out.find("ended\n"), std::string::npos);
    EXPECT_EQ(run.presented, c.window_colours.empty() ? "" : "p");
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.window_colours.size(); ++i) expected.push_back("velko-window-" + std::to_string(i + 1) + ".png");
    ASSERT_EQ(run.files, expected);
    for (size_t i = 0; i < c.window_colours.size(); ++i) {
      test_support::png_picture picture = test_support::read_png(folder.path() / expected[i]);
      EXPECT_EQ(picture.width, 160);
      EXPECT_EQ(picture.height, 120);
      EXPECT_EQ(picture.centre(), c.window_colours[i]) << expected[i];
    }
  }
}

TEST(HeadlessRun, AReaderOfTheFirstPresentThatIsGoneEndsNothing) {
  winapi_test::temp_folder folder;
  run_result run = run_headless(folder.path(), {}, {}, true);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "close main\nended\n");
  EXPECT_EQ(run.files, std::vector<std::string>{"velko-window-1.png"});
}

// With pixels named, the first present told is the first frame that shows them: in "ticks" mode
// the window takes a new colour at each of ten timer ticks.
TEST(HeadlessRun, TheFirstPresentToldCanWaitForAPixel) {
  const struct {
    const char* pixel;
    const char* presented;
    const char* told;  // on stderr
  } cases[] = {
      {"VELKO_PRESENTED_PIXEL=20,30,C8C837", "p", ""},   // the last tick's colour
      {"VELKO_PRESENTED_PIXEL=20,30,123456", "", ""},    // never shown
      {"VELKO_PRESENTED_PIXEL=20,300,C8C837", "", ""},   // outside the window
      {"VELKO_PRESENTED_PIXEL=20,30,C8C8", "p", "is not X,Y,RRGGBB"},
      {"VELKO_PRESENTED_PIXEL=20,30,C8C837;100,90,C8C837", "p", ""},  // every one shown
      {"VELKO_PRESENTED_PIXEL=20,30,C8C837;100,90,123456", "", ""},   // one never shown
      {"VELKO_PRESENTED_PIXEL=20,30,C8C837;20,300,C8C837", "", ""},   // one outside
      {"VELKO_PRESENTED_PIXEL=20,30,C8C837;", "p", "is not X,Y,RRGGBB"},
      {"VELKO_PRESENTED_PIXEL=1,1,C8C837;1,1,C8C837;1,1,C8C837;1,1,C8C837;1,1,C8C837;1,1,C8C837;1,1,C8C837;1,1,C8C837;1,1,C8C837",
       "p", "at most 8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixel);
    winapi_test::temp_folder folder;
    run_result run = run_headless(folder.path(), {"ticks"}, {c.pixel});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.presented, c.presented);
    if (*c.told) EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
  }
}

TEST(HeadlessRun, PlaysTheInputScriptFirst) {
  winapi_test::temp_folder folder, images;
  std::ofstream(folder.path() / "input.txt") << "# each step, then its picture\nsnap shown\nmove 50 40\nsnap moved\n"
                                                "click 60 50\nsnap clicked\n  key\tTab\r\nsnap keyed\nwait 20\n"
                                                "wheel -3 70 60\nsnap wheeled\n";
  run_result run = run_headless(folder.path(), {},
                                {"VELKO_INPUT=input.txt", "VELKO_SNAPSHOTS=" + images.path().string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // clicking and turning the wheel elsewhere move the pointer there first
  EXPECT_EQ(run.out, "move 50 40\nmove 60 50\nclick 60 50\nkey 9\nmove 70 60\nwheel -3\nclose main\nended\n");
  const std::pair<const char*, uint32_t> pictures[] = {{"velko-shown.png", page_red},    {"velko-moved.png", page_green},
                                                       {"velko-clicked.png", page_blue}, {"velko-keyed.png", yellow},
                                                       {"velko-wheeled.png", magenta}, {"velko-window-1.png", magenta}};
  for (const auto& [name, colour] : pictures) EXPECT_EQ(test_support::read_png(images.path() / name).centre(), colour) << name;
}

// On the stopped clock each wait is worked off before the next step: a window whose ticks take
// longer than the waits still gets one tick per wait, as on an idle machine.
TEST(HeadlessRun, EachWaitOnTheStoppedClockRunsTheTimersItMadeDue) {
  winapi_test::temp_folder folder, images;
  std::ofstream(folder.path() / "input.txt") << "freeze\nkey T\nwait 20\nwait 20\nwait 20\nwait 20\nwait 20\nsnap five\n";
  run_result run = run_headless(folder.path(), {"slow-ticks"},
                                {"VELKO_INPUT=input.txt", "VELKO_SNAPSHOTS=" + images.path().string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(test_support::read_png(images.path() / "velko-five.png").centre(), 0xFF64649Bu);
}

// Steps act on the active window: a modal dialog while it runs (its client coordinates, its
// image), its owner again once it is gone, its popups shown in its image; "window N" activates the Nth window to appear, and
// one that is not there, or is disabled under a dialog, ends the input.
TEST(HeadlessRun, StepsActOnTheActiveWindowOrTheOneAWindowStepPicks) {
  const struct {
    const char* mode;
    const char* script;
    const char* out;
    std::vector<std::pair<const char*, uint32_t>> pictures;
    const char* error;  // on stderr
  } cases[] = {
      {"modal", "click 10 10\nsnap dialog\nclick 20 30\nkey a\nkey Escape\nsnap back\nkey b\n",
       "move 10 10\nclick 10 10\nother move 20 30\nother click 20 30\nother key 65\nother key 27\nkey 66\nclose main\nended\n",
       {{"velko-dialog.png", teal}, {"velko-back.png", page_blue}, {"velko-window-1.png", yellow}}, ""},
      {"two", "window 1\nkey a\nsnap first\nwindow 2\nclick 5 5\nsnap second\nwindow 3\nkey b\n",
       "key 65\nother move 5 5\nother click 5 5\nclose main\nclose other\nended\n",
       {{"velko-first.png", yellow}, {"velko-second.png", teal}, {"velko-window-1.png", yellow}, {"velko-window-2.png", teal}},
       "window 3 is not open"},
      // a popup the window owns shows in its image, over its client area, until it is closed
      {"popup", "rclick 10 10\nsnap popup\nkey Escape\nsnap closed\n", "move 10 10\nrclick 10 10\nkey 27\nclose main\nended\n",
       {{"velko-popup.png", teal}, {"velko-closed.png", yellow}}, ""},
      // a double click is two presses; a modified key has its modifiers held round it, on the
      // devices too, until the window handled it
      {"double", "dblclick 10 10\nkey Ctrl+C\n", "move 10 10\nclick 10 10\ndblclick 10 10\nclick 10 10\nkey 17\nkey 67 held 1\nclose main\nended\n",
       {}, ""},
      // "choose" answers the next dialog, and alone cancels it
      {"choose", "choose /tmp/d/a /tmp/d/b\nclick 10 10\nchoose\nclick 10 10\nclick 10 10\n",
       "move 10 10\nclick 10 10\nchose /tmp/d|a|b\nclick 10 10\ncancelled\nclick 10 10\ncancelled\nclose main\nended\n", {}, ""},
      {"modal", "click 10 10\nwindow 1\nkey a\n", "move 10 10\nclick 10 10\nclose main\nended\n",
       {{"velko-window-1.png", page_blue}, {"velko-window-2.png", teal}}, "window 1 is not open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    winapi_test::temp_folder folder, images;
    std::ofstream(folder.path() / "input.txt") << c.script;
    run_result run = run_headless(folder.path(), {c.mode}, {"VELKO_INPUT=input.txt", "VELKO_SNAPSHOTS=" + images.path().string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    for (const auto& [name, colour] : c.pictures) EXPECT_EQ(test_support::read_png(images.path() / name).centre(), colour) << name;
  }
}

TEST(HeadlessRun, RefusesABadScriptAndStillEnds) {
  const std::pair<const char*, const char*> scripts[] = {
      {"move 1 2\njump 3 4\n", "line 2: unknown step \"jump\""},
      {"snap ../outside\n", "line 1: a snap name is"},
  };
  for (const auto& [script, error] : scripts) {
    SCOPED_TRACE(script);
    winapi_test::temp_folder folder;
    std::ofstream(folder.path() / "input.txt") << script;
    run_result run = run_headless(folder.path(), {}, {"VELKO_INPUT=input.txt"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.err.find(error), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "close main\nended\n");
    EXPECT_EQ(run.files, (std::vector<std::string>{"input.txt", "velko-window-1.png"}));
  }
}

TEST(HeadlessInputScript, ReadsStepsAndRefusesBadLines) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"\n# only a comment\n\t\n", ""},
      {"move -5 32767\r\nclick 0 -32768", "move -5 32767\nclick 0 -32768\n"},
      {"key tab\nkey ENTER\nkey a\nkey 7\nkey F12\nkey pageDown", "key 9\nkey 13\nkey 65\nkey 55\nkey 123\nkey 34\n"},
      {"wheel 100 1 2\nwheel -100 3 4", "wheel 100 1 2\nwheel -100 3 4\n"},
      {"wait 0\nwait 60000\nsnap a-B_9", "wait 0\nwait 60000\nsnap a-B_9\n"},
      {"freeze\nwait 5", "freeze\nwait 5\n"},
      {"freeze now", "line 1: freeze takes 0 argument(s)"},
      {"window 1\nwindow 1000", "window 1\nwindow 1000\n"},
      {"window 0", "line 1: window takes a window's number from 1 to 1000"},
      {"window 1001", "line 1: window takes a window's number from 1 to 1000"},
      {"window", "line 1: window takes 1 argument(s)"},
      {"move 1", "line 1: move takes 2 argument(s)"},
      {"click 1 2 3", "line 1: click takes 2 argument(s)"},
      {"rclick 5 6", "rclick 5 6\n"},
      {"rclick 5", "line 1: rclick takes 2 argument(s)"},
      {"dblclick 5 6", "dblclick 5 6\n"},
      {"dblclick 5", "line 1: dblclick takes 2 argument(s)"},
      // modifiers held while the key is pressed: 1 Ctrl, 2 Shift, 4 Alt, each once, any case
      {"key Ctrl+C\nkey shift+ALT+right\nkey Ctrl+Shift+Alt+Tab", "key 67 held 1\nkey 39 held 6\nkey 9 held 7\n"},
      {"key Ctrl+Ctrl+C", "line 1: unknown key \"Ctrl+Ctrl+C\""},
      {"key Ctrl+", "line 1: unknown key \"Ctrl+\""},
      {"key Meta+C", "line 1: unknown key \"Meta+C\""},
      // and while a click is made
      {"Ctrl+Shift+click 5 6\nshift+rclick 1 2\nalt+dblclick 3 4", "click 5 6 held 3\nrclick 1 2 held 2\ndblclick 3 4 held 4\n"},
      {"ctrl+move 1 2", "line 1: unknown step \"ctrl+move\""},
      {"ctrl+ctrl+click 1 2", "line 1: unknown step \"ctrl+ctrl+click\""},
      {"ctrl+key a", "line 1: unknown step \"ctrl+key\""},
      {"move 1 32768", "line 1: a point is two whole numbers of at most 32767 each way"},
      {"move 0x10 2", "line 1: a point is two whole numbers of at most 32767 each way"},
      {"wheel 101 1 2", "line 1: wheel takes notches (at most 100 each way) and a point"},
      {"wait -1", "line 1: wait takes milliseconds from 0 to 60000"},
      {"wait 60001", "line 1: wait takes milliseconds from 0 to 60000"},
      {"key F13", "line 1: unknown key \"F13\""},
      {"key", "line 1: key takes 1 argument(s)"},
      {"snap a/b", "line 1: a snap name is 1 to 64 letters, digits, '-' or '_'"},
      {"snap ..", "line 1: a snap name is 1 to 64 letters, digits, '-' or '_'"},
      {"MOVE 1 2", "line 1: unknown step \"MOVE\""},
      {"wait 1\n\nwait 1 ms", "line 3: wait takes 1 argument(s)"},
      // the rest of the line, blanks inside kept; code points counted
      {"compose \t\xe3\x81\xab\xe3\x81\xbb a \r\ncompose #x", "compose 4 \xe3\x81\xab\xe3\x81\xbb a\ncompose 2 #x\n"},
      {"compose", "line 1: compose takes a text of 1 to 256 characters"},
      {"compose \t ", "line 1: compose takes a text of 1 to 256 characters"},
      {"compose \xe3\x81", "line 1: compose takes UTF-8 text"},
      {"compose \xc0\xaf", "line 1: compose takes UTF-8 text"},
      {"compose \xed\xa0\x80", "line 1: compose takes UTF-8 text"},
      // a dialog's answer: paths, or none for a cancel
      {"choose /tmp/a.txt  /tmp/b\nchoose", "choose /tmp/a.txt /tmp/b\nchoose\n"},
      {"choose \xc3\xa9 \xff", "line 1: choose takes UTF-8 paths"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(winapi_testing::read_input_script(text), expected) << text;
  std::string longest(256 * 2, '\0');
  for (size_t i = 0; i < longest.size(); i += 2) longest.replace(i, 2, "\xc3\xa9");
  EXPECT_EQ(winapi_testing::read_input_script("compose " + longest), "compose 256 " + longest + "\n");
  EXPECT_EQ(winapi_testing::read_input_script("compose " + longest + "e"), "line 1: compose takes a text of 1 to 256 characters");
}

}  // namespace
