// child-fixture: the program that the tests of child processes start, doing what its first
// argument names:
//   exit N                  ends with exit code N
//   echo                    copies standard input to standard output until end of file
//   output BYTES [FILE]     writes BYTES bytes (0 to 250, over and over) to standard output in
//                           blocks of 64 KiB, and after each block its running count into FILE
//   lines N MS              writes "out I" to standard output and "err I" to standard error, N
//                           times, MS milliseconds apart
//   sleep                   waits 30 s
//   ignore-term             ignores SIGTERM, then waits 30 s
//   env                     writes its environment, an entry a line
//   cwd                     writes its working folder
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

int echo() {
  char buffer[65536];
  for (ssize_t n; (n = read(0, buffer, sizeof buffer)) > 0;)
    if (!write_all(1, buffer, size_t(n))) return 1;
  return 0;
}

int output(unsigned long long bytes, const char* progress) {
  static char block[65536];
  for (size_t i = 0; i < sizeof block; ++i) block[i] = char(i % 251);
  FILE* count = progress ? std::fopen(progress, "w") : nullptr;
  for (unsigned long long written = 0; written < bytes;) {
    size_t n = size_t(std::min<unsigned long long>(sizeof block, bytes - written));
    if (!write_all(1, block, n)) return 1;
    written += n;
    if (count) {
      std::rewind(count);
      std::fprintf(count, "%llu         ", written);
      std::fflush(count);
    }
  }
  return 0;
}

int lines(int count, int ms) {
  for (int i = 1; i <= count; ++i) {
    std::string out = "out " + std::to_string(i) + "\n", err = "err " + std::to_string(i) + "\n";
    if (!write_all(1, out.data(), out.size()) || !write_all(2, err.data(), err.size())) return 1;
    if (i < count) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  return 0;
}

int wait_long() {
  std::this_thread::sleep_for(std::chrono::seconds(30));
  return 0;
}

int print_environment() {
  for (char** e = environ; *e; ++e) std::printf("%s\n", *e);
  return 0;
}

int print_folder() {
  char folder[4096];
  if (!getcwd(folder, sizeof folder)) return 1;
  std::printf("%s\n", folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "echo") return echo();
  if (mode == "output" && argc > 2) return output(std::strtoull(argv[2], nullptr, 10), argc > 3 ? argv[3] : nullptr);
  if (mode == "lines" && argc > 3) return lines(std::atoi(argv[2]), std::atoi(argv[3]));
  if (mode == "sleep") return wait_long();
  if (mode == "ignore-term") {
    signal(SIGTERM, SIG_IGN);
    return wait_long();
  }
  if (mode == "env") return print_environment();
  if (mode == "cwd") return print_folder();
  std::fprintf(stderr, "child-fixture: unknown mode\n");
  return 2;
}
