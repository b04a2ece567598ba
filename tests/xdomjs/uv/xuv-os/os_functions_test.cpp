// The operating-system functions of "@sys": clocks, the system's name, the environment (a long
// value, names holding a zero), the folders, the terminal test and random bytes with its bounds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../sys_page.h"
#include "../stream_page.h"

namespace {

using sys_test::stream_page;

TEST(OsFunctions, ClocksAndTheSystemsName) {
  stream_page page;
  // Clock readings on both sides of the script's call bracket its result, so the check needs no
  // tolerance. Setting the system clock back in between would break it.
  auto before = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  std::string ms = page.eval("sys.gettimeofday()");
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  EXPECT_GE(std::stoll(ms), before.count());
  EXPECT_LE(std::stoll(ms), after.count());
  // The hrtime loop fails only on a step backwards, as two equal readings are allowed. The name
  // and length list pins what each function reports to scripts, such as getenv0 although getenv is
  // called with a name.
  script_test::expect_evals(page.page, {
      {"let last = sys.hrtime(), never = true; for (let i = 0; i < 10000; ++i) { let t = sys.hrtime();"
       " if (t < last) never = false; last = t; } typeof last + ' ' + never",
       "bigint true"},
      {"typeof sys.gettimeofday() + ' ' + Number.isInteger(sys.gettimeofday())", "number true"},
      {"let n = sys.uname(); Object.keys(n).join() + ' ' + n.sysname + ' ' + Object.getPrototypeOf(n)",
       "sysname,release,version,machine Linux null"},
      {"[sys.hrtime, sys.gettimeofday, sys.uname, sys.isatty, sys.environ, sys.getenv, sys.setenv, sys.unsetenv,"
       " sys.cwd, sys.homedir, sys.tmpdir, sys.exepath, sys.random].map(f => f.name + f.length).join()",
       "hrtime0,gettimeofday0,uname0,isatty1,environ0,getenv0,setenv2,unsetenv1,cwd0,homedir0,tmpdir0,exepath0,random3"},
  });
}

TEST(OsFunctions, EnvironmentAndFolders) {
  stream_page page;
  std::string long_value(2000, 'v');
  // A different last character shows that the value arrived to its end: index 1999 is the last of
  // 2000.
  long_value[1999] = 'z';
  setenv("VELKO_SYS_LONG", long_value.c_str(), 1);
  // Clears what the surrounding environment may hold, so that the checks on this name start from
  // an unset variable.
  unsetenv("VELKO_SYS_SET");
  script_test::expect_evals(page.page, {
      {"let v = sys.getenv('VELKO_SYS_LONG'); v.length + ' ' + v[1999] + ' ' + (sys.environ().VELKO_SYS_LONG === v)",
       "2000 z true"},
      {"errnoOf(() => sys.getenv('VELKO_SYS_UNSET_' + 'X'))", "-4058"},
      {"sys.setenv('VELKO_SYS_SET', 42); sys.getenv('VELKO_SYS_SET')", "42"},
      {"sys.unsetenv('VELKO_SYS_SET'); errnoOf(() => sys.getenv('VELKO_SYS_SET'))", "-4058"},
      {"Object.getPrototypeOf(sys.environ())", "null"},
      {"[errnoOf(() => sys.setenv('VELKO_SYS_SET\\0PATH', 'x')), errnoOf(() => sys.setenv('VELKO_SYS_SET', 'x\\0y')),"
       " errnoOf(() => sys.getenv('PATH\\0')), errnoOf(() => sys.unsetenv('PATH\\0x'))].join()",
       "-4071,-4071,-4071,-4071"},
      {"errnoOf(() => sys.setenv('A=B', 'x'))", "-4071"},
  });
  // Asks the C library directly: the script's unsetenv reached the process's own environment, and
  // the refused names and values with a zero in them did not set a shortened VELKO_SYS_SET.
  EXPECT_EQ(getenv("VELKO_SYS_SET"), nullptr);
  EXPECT_EQ(page.eval("sys.cwd()"), std::filesystem::current_path().string());
  EXPECT_EQ(page.eval("sys.exepath()"), std::filesystem::read_symlink("/proc/self/exe").string());
  // Needs HOME to be set where the tests run, since a std::string cannot be built from a null
  // pointer.
  EXPECT_EQ(page.eval("sys.homedir()"), std::string(getenv("HOME")));
  EXPECT_FALSE(page.eval("sys.tmpdir()").empty());
  unsetenv("VELKO_SYS_LONG");
}

TEST(OsFunctions, TerminalsAndRandomBytes) {
  stream_page page;
  // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
  int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  // The far end can be opened only after grantpt and unlockpt, in this order.
  grantpt(terminal);
  unlockpt(terminal);
  int far_end = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  int null_device = open("/dev/null", O_RDWR);
  // The script runs in this process, so it can use these descriptor numbers as they are.
  std::string fds = "[" + std::to_string(far_end) + ", " + std::to_string(null_device) + "]";
  // Numbers that are no open descriptor, -1 and 100000, answer false and do not throw.
  EXPECT_EQ(page.eval("let [t, n] = " + fds + "; [sys.isatty(t), sys.isatty(n), sys.isatty(-1), sys.isatty(100000)].join()"),
            "true,false,false,false");
  // The bounds are offset and length, and an omitted length counts as the whole buffer: with 8
  // bytes, offset 4 alone asks for 4 + 8 = 12 and overflows, while offset 8 with length 0 ends
  // exactly at 8 and passes. The check on four random bytes would fail by chance once in 2^32
  // runs.
  script_test::expect_evals(page.page, {
      {"let b = new ArrayBuffer(64); sys.random(b); new Uint8Array(b).some(x => x)", "true"},
      {"let c = new ArrayBuffer(8); sys.random(c, 4, 4); let v = new Uint8Array(c);"
       " v.slice(0, 4).every(x => x === 0) && v.slice(4).some(x => x)",
       "true"},
      {"errnoOf(() => sys.random(new ArrayBuffer(8), 4))", "RangeError: array buffer overflow"},
      {"errnoOf(() => sys.random(new ArrayBuffer(8), 0, 9))", "RangeError: array buffer overflow"},
      {"errnoOf(() => sys.random(new Uint8Array(8)))", "TypeError: ArrayBuffer object expected"},
      {"errnoOf(() => sys.random(new ArrayBuffer(8), -1))", "RangeError: invalid array index"},
      {"sys.random(new ArrayBuffer(0)); sys.random(new ArrayBuffer(8), 8, 0); 'empty fills'", "empty fills"},
  });
  close(null_device);
  close(far_end);
  close(terminal);
}

}  // namespace
