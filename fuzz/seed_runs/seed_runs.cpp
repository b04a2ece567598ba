// Runs one fuzz target over its seeds, each once, as a test of the suite: the empty input, then
// every file named and every file of the folders named, in name order. As under libFuzzer, each
// input is a heap block of its own exact size, so that a read past its end is a memory fault; a
// fault ends the run through the sanitizers.
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "fuzz/seed_runs/fuzz_targets.h"

namespace {

const fuzz_target* target_named(const char* name) {
  for (const fuzz_target& t : fuzz_targets)
    if (std::strcmp(t.name, name) == 0) return &t;
  return nullptr;
}

// The files of the paths, folders read through (not below their files), in name order.
std::vector<std::filesystem::path> seed_files(char** paths, int count) {
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < count; ++i) {
    std::filesystem::path path(paths[i]);
    if (!std::filesystem::is_directory(path)) {
      files.push_back(path);
      continue;
    }
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(path))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool read_file(const std::filesystem::path& path, std::vector<char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void run_one(const fuzz_target& target, const char* bytes, size_t size) {
  std::unique_ptr<uint8_t[]> input(new uint8_t[size]);
  std::copy(bytes, bytes + size, input.get());
  target.test_one_input(input.get(), size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TARGET [FILE | FOLDER]...\n", argv[0]);
    return 2;
  }
  const fuzz_target* target = target_named(argv[1]);
  if (!target) {
    std::fprintf(stderr, "%s: no fuzz target named \"%s\"\n", argv[0], argv[1]);
    return 2;
  }
  std::vector<std::filesystem::path> files = seed_files(argv + 2, argc - 2);
  if (target->initialize) target->initialize(&argc, &argv);
  run_one(*target, nullptr, 0);
  std::vector<char> bytes;
  for (const std::filesystem::path& file : files) {
    if (!read_file(file, bytes)) {
      std::fprintf(stderr, "%s: cannot read %s\n", target->name, file.c_str());
      return 1;
    }
    run_one(*target, bytes.data(), bytes.size());
  }
  std::printf("%s: %zu inputs run\n", target->name, files.size() + 1);
  std::fflush(stdout);
  // A target keeps what it made once (script contexts, windows, fonts) for the whole run, as in
  // a fuzzing process: what an input leaked is found now, and the process then ends without
  // tearing that state down.
  __lsan_do_leak_check();
  std::_Exit(0);
}
