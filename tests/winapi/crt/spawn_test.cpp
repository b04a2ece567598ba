// _wspawnvp in the no-wait mode: the vector reaches the program as it is, the program is looked
// for along PATH as posix_spawnp looks (never through a shell), failures answer -1 with errno,
// and a child that ended is reaped.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "support/written_arguments.h"
#include "winapi/test_text.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Spawns the program with the vector and answers what _wspawnvp did, errno with it.
struct spawned {
  intptr_t pid;
  int error;
};

spawned spawn(const std::u16string& program, const std::vector<std::u16string>& vector) {
  std::vector<const WCHAR*> argv;
  for (const std::u16string& a : vector) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  errno = 0;
  intptr_t pid = _wspawnvp(_P_NOWAIT, program.c_str(), argv.data());
  return {pid, errno};
}

std::vector<std::string> utf8(const std::vector<std::u16string>& vector) {
  std::vector<std::string> out;
  for (const std::u16string& a : vector) out.push_back(winapi_test::narrow(a));
  return out;
}

// Gone, not left a zombie, within 5 s.
bool reaped(intptr_t pid) {
  for (int i = 0; i < 500; ++i) {
    if (!fs::exists("/proc/" + std::to_string(pid))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class Spawn : public testing::Test {
protected:
  winapi_test::temp_folder folder;
  fs::path written = folder.path() / "argv";
  winapi_test::environment_guard output{"VELKO_ARGV_FILE", written.string()};
};

TEST_F(Spawn, TheVectorArrivesAsItIs) {
  const std::vector<std::u16string> vectors[] = {
      {u"argv-writer"},
      {u"a name of its own", u"plain"},
      {u"w", u"two words", u"say \"hi\"", u"\"", u"tab\there", u"line\nbreak", u"cr\rlf"},
      {u"w", u"-x", u"--flag=1", u"-", u""},
      {u"w", u"back\\slash\\", u"\\\"", u"$HOME", u"*", u"a;b|c&d", u"`id`", u"$(id)"},
      {u"w", u"é ✓ 文字"},
  };
  for (const auto& vector : vectors) {
    SCOPED_TRACE(winapi_test::narrow(vector.back()));
    fs::remove(written);
    spawned s = spawn(winapi_test::argv_writer_path().u16string(), vector);
    ASSERT_GT(s.pid, 0) << "errno " << s.error;
    EXPECT_EQ(winapi_test::written_arguments(written), utf8(vector));
    EXPECT_TRUE(reaped(s.pid));
  }
}

TEST_F(Spawn, TheProgramIsLookedForAlongThePath) {
  fs::path bin = folder.path() / "bin";
  fs::create_directories(bin);
  fs::copy_file(winapi_test::argv_writer_path(), bin / "velko-writer");
  // found but not runnable: an executable text with no interpreter line goes to no shell
  std::ofstream(bin / "no-interpreter") << "touch '" << (folder.path() / "ran").string() << "'\n";
  fs::permissions(bin / "no-interpreter", fs::perms::owner_all);
  std::ofstream(bin / "not-executable") << "x";
  const char* path = std::getenv("PATH");
  winapi_test::environment_guard search("PATH", "/nonexistent:" + bin.string() + ":" + (path ? path : ""));
  struct {
    std::u16string program;
    intptr_t started;  // 1 started, else -1
    int error;
  } cases[] = {
      {u"velko-writer", 1, 0},
      {u"velko-no-such-program", -1, ENOENT},
      {(folder.path() / "velko-writer").u16string(), -1, ENOENT},  // a path is not looked for
      {u"not-executable", -1, EACCES},
      {u"no-interpreter", -1, ENOEXEC},
      {u"", -1, ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(winapi_test::narrow(c.program));
    fs::remove(written);
    spawned s = spawn(c.program, {u"w", u"x"});
    if (c.started > 0) {
      ASSERT_GT(s.pid, 0) << "errno " << s.error;
      EXPECT_EQ(winapi_test::written_arguments(written), (std::vector<std::string>{"w", "x"}));
    } else {
      EXPECT_EQ(s.pid, -1);
      EXPECT_EQ(s.error, c.error);
    }
  }
  EXPECT_FALSE(fs::exists(folder.path() / "ran"));
}

TEST_F(Spawn, OtherModesAndMissingVectorsAreRefused) {
  const WCHAR* argv[] = {u"w", nullptr};
  const WCHAR* empty[] = {nullptr};
  std::u16string program = winapi_test::argv_writer_path().u16string();
  struct {
    int mode;
    const WCHAR* program;
    const WCHAR* const* argv;
  } cases[] = {{0, program.c_str(), argv}, {_P_NOWAIT, nullptr, argv}, {_P_NOWAIT, program.c_str(), nullptr},
               {_P_NOWAIT, program.c_str(), empty}};
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_EQ(_wspawnvp(c.mode, c.program, c.argv), -1);
    EXPECT_EQ(errno, EINVAL);
  }
  EXPECT_FALSE(fs::exists(written));
}

}  // namespace
