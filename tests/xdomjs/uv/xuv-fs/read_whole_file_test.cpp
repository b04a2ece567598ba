// Reading a whole file, and listing a whole folder, where the data do not end or a read fails:
// a file that never ends stops with UV_EFBIG past the largest ArrayBuffer (here a smaller limit
// stands for it) with nothing kept; a FIFO and a device read at their position; a listing that
// fails midway raises its error, in both forms.
#include "xdomjs/uv/xuv-fs/read_whole_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uv.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../sys_page.h"
#include "readdir_fault.h"

namespace {

using sys_test::fs_page;

constexpr size_t small_limit = 1 << 20;

// Writes to the FIFO until the reader goes, or only so many bytes; then closes it. The reader
// going is a failed write here, not the signal that would end the program.
class fifo_writer {
public:
  fifo_writer(const std::string& path, size_t bytes) : thread_([path, bytes] {
    sigset_t broken_pipe;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);
    int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    char chunk[4096] = {};
    for (size_t sent = 0; sent < bytes;) {
      ssize_t n = write(fd, chunk, std::min(sizeof chunk, bytes - sent));
      if (n <= 0) break;
      sent += size_t(n);
    }
    close(fd);
  }) {}
  ~fifo_writer() { thread_.join(); }

private:
  std::thread thread_;
};

TEST(SysFsReadWhole, AFileThatNeverEndsStopsPastTheLimitWithNothingKept) {
  qjs::uv::byte_buffer buffer;
  EXPECT_EQ(qjs::uv::read_whole_file(buffer, "/dev/zero", small_limit), UV_EFBIG);
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_EQ(buffer.length, 0u);

  fs_page fs;
  std::string fifo = fs.dir + "/endless";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    fifo_writer writer(fifo, SIZE_MAX);
    EXPECT_EQ(qjs::uv::read_whole_file(buffer, fifo.c_str(), small_limit), UV_EFBIG);
    EXPECT_EQ(buffer.data, nullptr);
  }
  EXPECT_EQ(qjs::uv::largest_array_buffer, size_t(0x7FFFFFFF));
}

TEST(SysFsReadWhole, FilesOfTheLimitReadAndOneByteMoreDoesNot) {
  fs_page fs;
  std::string path = fs.dir + "/f.bin";
  for (size_t size : {size_t(0), size_t(1), size_t(65536), size_t(100000), small_limit, small_limit + 1}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, 'q');
    qjs::uv::byte_buffer buffer;
    int rc = qjs::uv::read_whole_file(buffer, path.c_str(), small_limit);
    EXPECT_EQ(rc, size > small_limit ? UV_EFBIG : 0) << size;
    EXPECT_EQ(buffer.length, size > small_limit ? 0 : size) << size;
    EXPECT_LE(buffer.capacity, std::max<size_t>(size + 4097, 65536)) << size;
    if (size && size <= small_limit) EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data), size), std::string(size, 'q'));
  }
  qjs::uv::byte_buffer missing;
  EXPECT_EQ(qjs::uv::read_whole_file(missing, (fs.dir + "/none").c_str()), UV_ENOENT);
}

// A FIFO has no positions and /proc's files report no size: both read whole, in both forms.
TEST(SysFsReadWhole, FifosAndFilesOfNoKnownSizeReadWhole) {
  fs_page fs;
  std::string fifo = fs.dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    fifo_writer writer(fifo, 200000);
    EXPECT_EQ(fs.eval("sys.fs.readFileSync(dir + '/pipe').byteLength"), "200000");
  }
  {
    fifo_writer writer(fifo, 3000);
    EXPECT_EQ(fs.run_async("return (await sys.fs.readFile(dir + '/pipe')).byteLength"), "ok: 3000");
  }
  EXPECT_EQ(fs.eval("String.fromCharCode(...new Uint8Array(sys.fs.readFileSync('/proc/self/status'))).startsWith('Name:')"),
            "true");
  EXPECT_EQ(fs.eval("try { sys.fs.readFileSync(dir) } catch (e) { e.errno }"), "-4068");
}

TEST(SysFsReadWhole, AListingThatFailsMidwayRaisesItsError) {
  fs_page fs;
  for (int i = 0; i < 300; ++i) std::ofstream(fs.dir + "/f" + std::to_string(i)) << "";
  EXPECT_EQ(fs.eval("sys.fs.readdirSync(dir).length"), "300");
  {
    sys_test::readdir_fault fault(150);
    EXPECT_EQ(fs.eval("try { 'listed ' + sys.fs.readdirSync(dir).length } catch (e) { e.errno + ' ' + e.message }"),
              "-4070 i/o error");
  }
  {
    sys_test::readdir_fault fault(100);
    EXPECT_EQ(fs.run_async("let n = 0; try { for await (const e of await sys.fs.readdir(dir)) ++n; } catch (e) {"
                           " return (n >= 98 && n <= 100) + ' ' + e.errno }"),
              "ok: true -4070")
        << "the entries before the fault (less \".\" and \"..\"), then the error";
  }
  EXPECT_EQ(fs.eval("sys.fs.readdirSync(dir).length"), "300");
}

}  // namespace
