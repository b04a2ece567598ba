/*
 * Checks that freopen_s treats the console names apart from ordinary paths. One test runs its
 * steps in a child process, whose exit code tells which step failed and whose stderr must match a
 * text; the other reopens a stream onto a real file and checks its size. The child's steps depend
 * on their order, since the first freopen_s has to come before AllocConsole.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "support/temp_folder.h"
#include "windows.h"

namespace {

// A console file the C run time must never create in the working folder.
bool console_file_made() {
  for (const char* name : {"conin$", "conout$", "CONIN$", "CONOUT$"})
    if (std::filesystem::exists(name)) return true;
  return false;
}

// Runs in a child: the console is process-wide and attaches once.
int console_steps(const std::filesystem::path& folder) {
  if (chdir(folder.c_str()) != 0) return 10;
  FILE* f = stderr;
  // f starts as stderr, so finding it null shows that the failed call cleared it; stderr itself
  // must stay usable for the next write.
  if (freopen_s(&f, "conout$", "w", stderr) != ENOENT || f) return 11;  // no console yet
  if (console_file_made() || fprintf(stderr, "still-stderr ") < 0) return 12;
  if (!AllocConsole()) return 13;
  if (AllocConsole() || GetLastError() != ERROR_ACCESS_DENIED) return 14;  // the console opens once
  if (freopen_s(&f, "conin$", "r", stdin) != 0 || f != stdin) return 15;
  if (freopen_s(&f, "CONOUT$", "w", stdout) != 0 || f != stdout) return 16;
  if (freopen_s(&f, "conout$", "w", stderr) != 0 || f != stderr) return 17;
  fprintf(stderr, "on-the-console\n");
  // std::_Exit need not flush stdio buffers, so without this the text could be lost.
  fflush(stderr);
  return console_file_made() ? 18 : 0;
}

}  // namespace

TEST(Console, StandardStreamsReopenOnTheProcessesOwnStreamsNeverOnFiles) {
  winapi_test::temp_folder folder;
  EXPECT_EXIT(std::_Exit(console_steps(folder.path())), testing::ExitedWithCode(0), "still-stderr on-the-console");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(Console, OtherPathsReopenAsFiles) {
  winapi_test::temp_folder folder;
  auto path = folder.path() / "log.txt";
  FILE* first = std::fopen("/dev/null", "w");
  ASSERT_TRUE(first);
  FILE* f = nullptr;
  ASSERT_EQ(freopen_s(&f, path.c_str(), "w", first), 0);
  ASSERT_EQ(f, first);
  std::fputs("text", f);
  std::fclose(f);
  EXPECT_EQ(std::filesystem::file_size(path), 4u);
  EXPECT_EQ(freopen_s(&f, nullptr, "w", stdout), EINVAL);
  EXPECT_EQ(f, nullptr);
}
