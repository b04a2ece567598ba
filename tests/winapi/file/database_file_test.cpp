/*
 * Checks the Win32 file calls a database relies on: opening by disposition, unbuffered transfers
 * at given positions, and share modes that hold between processes. The tests work through handles
 * in a temporary folder and compare what the calls report with what the standard library and POSIX
 * calls see of the same files. Sharing is tried from forked children, which take flock locks on
 * the path that the parent opens. Handles from open_rw share nothing, so each must be closed
 * before the file is opened again. The last error is read right after the call it belongs to,
 * before another can change it.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "support/temp_folder.h"
#include "windows.h"

namespace {

class DatabaseFile : public ::testing::Test {
 protected:
  HANDLE open(const std::u16string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0) {
    return CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
  }
  HANDLE open_rw(const std::u16string& path, DWORD disposition, DWORD flags = 0) {
    return open(path, GENERIC_READ | GENERIC_WRITE, 0, disposition, flags);
  }
  // A file that cannot be opened gives an empty string, just as an empty file does.
  std::string content(const std::string& name) {
    std::ifstream in(folder_.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  winapi_test::temp_folder folder_;
};

TEST_F(DatabaseFile, DispositionsCreateOpenAndTruncate) {
  std::u16string path = folder_.wide("d.db");
  EXPECT_EQ(open_rw(path, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  struct {
    const char* name;
    DWORD disposition;
    DWORD error;        // the last error after success
    size_t size_after;  // of a file that held 3 bytes
  } cases[] = {
      {"open always, existing", OPEN_ALWAYS, ERROR_ALREADY_EXISTS, 3},
      {"open existing", OPEN_EXISTING, 0, 3},
      {"create always, existing", CREATE_ALWAYS, ERROR_ALREADY_EXISTS, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round starts from three bytes again, so the size afterwards shows whether the
    // disposition kept or emptied the file. The unnamed stream closes at the end of the statement,
    // before the handle is opened.
    std::ofstream(folder_.path() / "d.db", std::ios::binary) << "abc";
    HANDLE file = open_rw(path, c.disposition);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The first case leaves ERROR_ALREADY_EXISTS behind and the second expects 0, so a successful
    // open has to reset the last error.
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(GetFileSize(file, nullptr), DWORD(c.size_after));
    CloseHandle(file);
  }
  // With the file gone, OPEN_ALWAYS must create it, and a last error of 0 is what tells that from
  // opening an existing one.
  std::filesystem::remove(folder_.path() / "d.db");
  HANDLE created = open_rw(path, OPEN_ALWAYS, FILE_FLAG_NO_BUFFERING | FILE_FLAG_RANDOM_ACCESS);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(0)) << "a new file";
  CloseHandle(created);
  EXPECT_EQ(open(path, GENERIC_READ, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE) << "creating needs write";
}

TEST_F(DatabaseFile, PositionedTransfersUnbufferedFromAlignedPages) {
  HANDLE file = open_rw(folder_.wide("p.db"), CREATE_ALWAYS, FILE_FLAG_NO_BUFFERING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Unbuffered transfers need aligned memory, offsets and lengths, which whole pages give. The
  // first page is the source of the write, the second receives the reads.
  auto* page = static_cast<uint8_t*>(VirtualAlloc(nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % 4096, 0u);
  EXPECT_EQ(page[8191], 0) << "zero-filled";
  memset(page, 0x5A, 4096);

  OVERLAPPED at{};
  // The position comes from this structure, not from the file pointer. Writing 4096 bytes at 8192
  // into an empty file makes it 12288 long.
  at.Offset = 8192;
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, page, 4096, &done, &at));
  EXPECT_EQ(done, 4096u);
  EXPECT_EQ(GetFileSize(file, nullptr), 12288u) << "a hole before the page";
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 12288u) << "the position follows the transfer";

  at.Offset = 0;
  ASSERT_TRUE(ReadFile(file, page + 4096, 4096, &done, &at));
  EXPECT_EQ(done, 4096u);
  EXPECT_EQ(page[4096], 0) << "the hole reads as zeros";
  at.Offset = 8192;
  ASSERT_TRUE(ReadFile(file, page + 4096, 4096, &done, &at));
  EXPECT_EQ(page[4096 + 4095], 0x5A);
  // Exactly the end of the file: the read fails, and the count must drop from the earlier 4096 to
  // 0.
  at.Offset = 12288;
  EXPECT_FALSE(ReadFile(file, page + 4096, 4096, &done, &at));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HANDLE_EOF));
  EXPECT_EQ(done, 0u);
  EXPECT_TRUE(FlushFileBuffers(file));

  // SetEndOfFile cuts at the current position, so the seek has to come first.
  EXPECT_EQ(SetFilePointer(file, 4096, nullptr, FILE_BEGIN), 4096u);
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 4096u);
  // Counted from the end of a 4096-byte file, -8192 would land at -4096.
  EXPECT_EQ(SetFilePointer(file, -8192, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 4096u) << "a refused seek leaves the position";
  CloseHandle(file);

  // MEM_RELEASE frees the whole reservation and requires a size of 0.
  EXPECT_TRUE(VirtualFree(page, 0, MEM_RELEASE));
}

// A child process holds or tests a lock; the parent learns the result by its exit status.
int child_status(const std::function<int()>& body) {
  pid_t child = fork();
  // The child leaves by _exit, so it neither runs the exit handlers nor flushes the output buffers
  // it inherited from the test program.
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which matches neither the 0 nor the 1 the callers expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DatabaseFile, SharingReachesOtherProcesses) {
  std::u16string path = folder_.wide("s.db");
  std::string posix = (folder_.path() / "s.db").string();
  auto try_lock = [&](int kind) {
    return child_status([&] {
      // The child opens the file itself because flock locks belong to the open file; a descriptor
      // inherited from the parent would share the parent's lock. LOCK_NB makes a taken lock an
      // answer of 1, not a wait.
      int fd = ::open(posix.c_str(), O_RDONLY);
      return flock(fd, kind | LOCK_NB) == 0 ? 0 : 1;
    });
  };
  HANDLE writer = open_rw(path, OPEN_ALWAYS);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(try_lock(LOCK_SH), 1) << "a writer that shares nothing keeps out readers of other processes";
  CloseHandle(writer);
  EXPECT_EQ(try_lock(LOCK_EX), 0) << "released on close";

  HANDLE reader = open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(try_lock(LOCK_SH), 0) << "readers share";
  EXPECT_EQ(try_lock(LOCK_EX), 1) << "but keep out writers";
  CloseHandle(reader);

  // The other way round: a second writer in this process while another process writes.
  int ready[2], release[2];
  // The child reports over ready once it has tried the lock, then waits on release until the
  // parent closes its end.
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t holder = fork();
  if (holder == 0) {
    // While the child kept its own copy of the writing end, its read could never meet the end of
    // the pipe.
    close(release[1]);
    int fd = ::open(posix.c_str(), O_RDWR);
    char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  // Waits for the child's answer, so the open below is tried only while the lock is held.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(open_rw(path, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(content("s.db"), "") << "refused before any change";
  // Closes the last writing end, which ends the child's read and lets it exit; waiting for it
  // before this would never finish.
  close(release[1]);
  waitpid(holder, nullptr, 0);
  for (int fd : {ready[0], ready[1], release[0]}) close(fd);
}

}  // namespace
