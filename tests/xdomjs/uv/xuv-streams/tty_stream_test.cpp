// A TTY on a pseudo-terminal the test opens: its size as the terminal was told it, its modes as
// the terminal's own settings show them, and bytes both ways.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "../stream_page.h"

namespace {

// Opens a pseudo-terminal, wraps its slave end in a sys.TTY and plays the user at the master end.
// Size and modes are set on one side and checked on the other, then bytes go each way. The test
// opened both descriptors and closes them itself, after the script has closed its TTY.
TEST(TtyStream, SizesModesAndBytesOnAPseudoTerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  winsize size{};
  size.ws_col = 132;
  size.ws_row = 43;
  ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
  sys_test::stream_page page;
  page.eval("globalThis.t = new sys.TTY(" + std::to_string(slave) + ", true);");
  EXPECT_EQ(page.eval("let w = t.getWinSize(); [w.width, w.height, Object.getPrototypeOf(w)].join()"), "132,43,");
  // Asks the terminal directly and not the TTY object, so a mode that was only remembered by the
  // class would fail.
  auto terminal_flags = [&] {
    termios now{};
    tcgetattr(slave, &now);
    return (now.c_lflag & ICANON ? std::string("canonical") : std::string("raw")) + (now.c_lflag & ECHO ? "+echo" : "");
  };
  EXPECT_EQ(terminal_flags(), "canonical+echo");
  page.eval("t.setMode(sys.TTY.MODE_RAW)");
  EXPECT_EQ(terminal_flags(), "raw");
  page.eval("t.setMode(sys.TTY.MODE_NORMAL)");
  EXPECT_EQ(terminal_flags(), "canonical+echo");
  EXPECT_EQ(page.eval("[sys.TTY.MODE_NORMAL, sys.TTY.MODE_RAW, sys.TTY.MODE_IO, t.setMode.length].join()"), "0,1,2,1");

  EXPECT_EQ(page.run_async("await t.write('to the terminal'); return 1;"), "ok: 1");
  char got[64] = {};
  ssize_t n = read(master, got, sizeof got - 1);
  EXPECT_EQ(std::string(got, size_t(n > 0 ? n : 0)), "to the terminal");
  page.eval("globalThis.typed = t.read();");
  // The terminal is back in canonical mode, where input reaches a reader only as whole lines, so
  // the newline is needed for the pending read to settle.
  ASSERT_EQ(write(master, "typed\n", 6), 6);
  EXPECT_EQ(page.run_async("return text(await typed);"), "ok: typed\n");
  EXPECT_EQ(page.run_async("t.close(); return 'closed'"), "ok: closed");
  close(master);
  close(slave);
}

}  // namespace
