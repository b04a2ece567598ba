// Requests against the plain library calls in the same run: decoding a 10 MB gzip response
// body in place against zlib's inflate over the same bytes, and serving 10,000 files of 4 KiB
// through the view's file source against open and read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "html/markup/request.h"
#include "html/view/view.h"
#include "ratio_reporter.h"
#include "tool/codecs/gzip.h"

namespace {

// Text of varied words whose gzip stream is about 10 MB.
struct gzip_body {
  std::vector<uint8_t> packed;
  size_t plain_size = 0;
};

// Built on the first call and kept, so both decoding benchmarks read the same bytes. The generator
// has a fixed seed and its raw output is used without a distribution, which keeps the text the
// same from run to run.
const gzip_body& body() {
  static const gzip_body b = [] {
    const char* words[] = {"request", "view", "archive", "document", "header", "content", "decode", "loader",
                           "element", "style",   "network", "thread",  "status", "mount",   "served", "body"};
    std::mt19937 random(7);
    std::string text;
    gzip_body out;
    tool::array<uint8_t> packed;
    // About 3.3 bytes of text give one byte of gzip: grow the text until its stream is 10 MB.
    for (size_t target = 33'000'000; packed.length() < 10'000'000; target += target / 10) {
      // The text is kept between passes and only extended, to 33,000,000 bytes, then 36,300,000,
      // then 39,930,000. Each pass compresses all of it anew, and the first stream to reach
      // 10,000,000 bytes is the one used.
      while (text.size() < target) {
        text += words[random() % 16];
        text += char('a' + random() % 26);
        text += std::to_string(random() % 1000);
        text += random() % 12 == 0 ? '\n' : ' ';
      }
      packed.clear();
      tool::zlib_transform(true, tool::bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()), packed, false);
    }
    out.packed.assign(packed.data(), packed.data() + packed.length());
    out.plain_size = text.size();
    return out;
  }();
  return b;
}

// Decoding replaces the request's data, so each iteration needs a new request with its own packed
// copy. Making and releasing it happen while the clock is paused, leaving the decoding and the
// length check in the measured time.
void decode_content(benchmark::State& state) {
  const gzip_body& b = body();
  for (auto _ : state) {
    state.PauseTiming();
    tool::handle<html::request> r(new html::request("http://bench/", html::request::raw_data));
    r->response_headers.set("Content-Encoding", "gzip");
    r->data.assign(tool::bytes(b.packed.data(), b.packed.size()));
    state.ResumeTiming();
    r->decode_content();
    if (r->data.length() != b.plain_size) state.SkipWithError("not decoded");
    state.PauseTiming();
    // Dropping the handle here, before the clock resumes, keeps the release of the decoded body
    // out of the figure.
    r = nullptr;
    state.ResumeTiming();
  }
  // The rate counts packed bytes, not decoded ones, and zlib_inflate counts the same way.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.packed.size()));
}

void zlib_inflate(benchmark::State& state) {
  const gzip_body& b = body();
  for (auto _ : state) {
    // The buffer is left uninitialised, so no time goes into filling it with zeros, but allocating
    // and freeing it are timed.
    std::unique_ptr<uint8_t[]> out(new uint8_t[b.plain_size]);
    z_stream z{};
    // 31 is the largest window, 15 bits, plus 16, which tells zlib to expect a gzip header and
    // trailer.
    inflateInit2(&z, 31);
    z.next_in = const_cast<uint8_t*>(b.packed.data());
    z.avail_in = uInt(b.packed.size());
    z.next_out = out.get();
    z.avail_out = uInt(b.plain_size);
    // The output buffer has exactly the plain size, so a single call can finish. Any result but
    // Z_STREAM_END means the stream was damaged, cut short or did not fit.
    int result = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (result != Z_STREAM_END) state.SkipWithError("not inflated");
    benchmark::DoNotOptimize(out.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.packed.size()));
}

constexpr int file_count = 10000;
constexpr size_t file_size = 4096;

// A folder of files of random bytes, made once and removed at exit.
const std::string& files_folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "velko-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs the string's own writable
    // buffer.
    std::string made = mkdtemp(pattern.data());
    std::mt19937 random(11);
    std::vector<char> bytes(file_size);
    for (int i = 0; i < file_count; ++i) {
      for (char& c : bytes) c = char(random());
      std::FILE* f = std::fopen((made + "/f" + std::to_string(i)).c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    std::atexit([] { std::filesystem::remove_all(files_folder()); });
    return made;
  }();
  return folder;
}

void serve_files(benchmark::State& state) {
  const std::string& folder = files_folder();
  std::vector<std::string> urls;
  for (int i = 0; i < file_count; ++i) urls.push_back("file://" + folder + "/f" + std::to_string(i));
  tool::handle<html::view> v(new html::view());
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& url : urls) {
      tool::handle<html::request> r(new html::request(tool::chars(url.data(), url.size()), html::request::raw_data));
      v->serve_request(r.ptr());
      // The length is read as soon as serve_request returns, so a body that arrived later would be
      // missing from the total.
      total += r->data.length();
    }
    // A full pass must add up to 10,000 times 4,096, or 40,960,000 bytes.
    if (total != file_count * file_size) state.SkipWithError("not served");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * file_count);
}

void posix_read(benchmark::State& state) {
  const std::string& folder = files_folder();
  std::vector<std::string> paths;
  for (int i = 0; i < file_count; ++i) paths.push_back(folder + "/f" + std::to_string(i));
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& path : paths) {
      // A new buffer for each file puts an allocation and a zero fill into this side's time too.
      std::vector<uint8_t> data(file_size);
      int fd = open(path.c_str(), O_RDONLY);
      ssize_t n = read(fd, data.data(), data.size());
      close(fd);
      // If open fails, read gets -1 as its descriptor and returns -1, which counts as nothing. The
      // total then falls short and the check after the loop reports it.
      total += n > 0 ? size_t(n) : 0;
      benchmark::DoNotOptimize(data.data());
    }
    if (total != file_count * file_size) state.SkipWithError("not read");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * file_count);
}

}  // namespace

// Each round runs the benchmarks in the order of registration, so the two sides of each pair stay
// next to each other.
BENCHMARK(decode_content)->Unit(benchmark::kMillisecond);
BENCHMARK(zlib_inflate)->Unit(benchmark::kMillisecond);
BENCHMARK(serve_files)->Unit(benchmark::kMillisecond);
BENCHMARK(posix_read)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    // These names must match the registered ones exactly, because print_ratio prints nothing for a
    // name it does not find. An option that adds a suffix to the name, such as UseManualTime,
    // would have to be followed here.
    times.print_ratio("gzip body decoded in place / zlib inflate", "decode_content", "zlib_inflate");
    times.print_ratio("10,000 files served / open and read", "serve_files", "posix_read");
  });
}
