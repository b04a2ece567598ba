// The handles behind the run time's descriptors, what GetFileType tells of them and the console
// mode that only a terminal answers: a pseudo-terminal, a file, a pipe, /dev/null and a closed
// descriptor.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/temp_folder.h"
#include "windows.h"

namespace {

// A pseudo-terminal's two ends, closed at the end.
struct pseudo_terminal {
  pseudo_terminal() {
    controller = posix_openpt(O_RDWR | O_NOCTTY);
    if (controller >= 0 && grantpt(controller) == 0 && unlockpt(controller) == 0)
      terminal = open(ptsname(controller), O_RDWR | O_NOCTTY);
  }
  ~pseudo_terminal() {
    if (terminal >= 0) close(terminal);
    if (controller >= 0) close(controller);
  }
  int controller = -1;
  int terminal = -1;
};

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

TEST(DescriptorHandles, FileTypeAndConsoleModeByWhatIsBehind) {
  pseudo_terminal tty;
  ASSERT_GE(tty.terminal, 0);
  winapi_test::temp_folder folder;
  std::string file_path = (folder.path() / "f.txt").string();
  int file = open(file_path.c_str(), O_RDWR | O_CREAT, 0600);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  int null_device = open("/dev/null", O_WRONLY);
  int reading_terminal = open(ptsname(tty.controller), O_RDONLY | O_NOCTTY);
  struct {
    const char* name;
    int fd;
    DWORD type;
    bool console;
    DWORD mode;
  } cases[] = {
      {"terminal", tty.terminal, FILE_TYPE_CHAR, true, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT},
      {"terminal read only", reading_terminal, FILE_TYPE_CHAR, true,
       ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT},
      {"file", file, FILE_TYPE_DISK, false, 0},
      {"pipe", ends[0], FILE_TYPE_PIPE, false, 0},
      {"null device", null_device, FILE_TYPE_CHAR, false, 0},
  };
  for (const auto& c : cases) {
    HANDLE h = handle_of(c.fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.name;
    EXPECT_EQ(handle_of(c.fd), h) << c.name << ": the same handle again";
    EXPECT_EQ(GetFileType(h), c.type) << c.name;
    DWORD mode = 0xDEAD;
    SetLastError(0);
    EXPECT_EQ(GetConsoleMode(h, &mode), c.console ? TRUE : FALSE) << c.name;
    EXPECT_EQ(mode, c.console ? c.mode : 0xDEADu) << c.name;
    if (!c.console) EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << c.name;
  }
  // The mode follows the terminal's settings.
  termios raw;
  tcgetattr(reading_terminal, &raw);
  raw.c_lflag &= ~(ICANON | ECHO);
  tcsetattr(reading_terminal, TCSANOW, &raw);
  DWORD mode = 0;
  EXPECT_TRUE(GetConsoleMode(handle_of(reading_terminal), &mode));
  EXPECT_EQ(mode, DWORD(ENABLE_PROCESSED_INPUT));
  for (int fd : {file, ends[0], ends[1], null_device, reading_terminal}) close(fd);
}

TEST(DescriptorHandles, AClosedDescriptorHasNoHandle) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  HANDLE h = handle_of(ends[0]);
  close(ends[0]);
  close(ends[1]);
  // the handle outlives its descriptor but tells nothing of it
  EXPECT_EQ(GetFileType(h), DWORD(FILE_TYPE_UNKNOWN));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  DWORD mode = 0;
  EXPECT_FALSE(GetConsoleMode(h, &mode));
  for (int fd : {ends[0], -1, 100000}) {
    errno = 0;
    EXPECT_EQ(_get_osfhandle(fd), -1) << fd;
    EXPECT_EQ(errno, EBADF) << fd;
  }
  EXPECT_EQ(GetFileType(nullptr), DWORD(FILE_TYPE_UNKNOWN));
  EXPECT_FALSE(GetConsoleMode(INVALID_HANDLE_VALUE, &mode));
}

// CloseHandle of a descriptor's handle leaves the descriptor open; the next call makes another.
TEST(DescriptorHandles, ClosingTheHandleKeepsTheDescriptor) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  HANDLE h = handle_of(ends[1]);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(write(ends[1], "x", 1), 1);
  HANDLE again = handle_of(ends[1]);
  EXPECT_EQ(GetFileType(again), DWORD(FILE_TYPE_PIPE));
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
