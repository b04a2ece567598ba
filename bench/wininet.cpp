// The substitute layer's WinINet against libcurl's easy interface, over the loopback to a
// canned-response server inside the benchmark: 1,000 keep-alive GETs of 1 KiB, and one body
// of 100 MiB. WinINet is driven as the system HTTP loader drives it (a connection and request
// handle per request, 4,096-byte reads). Real time: both wait on sockets.
#include <benchmark/benchmark.h>

#include <string>

#include "canned_http.h"
#include "ratio_reporter.h"
#include "wininet.h"

namespace {

using namespace canned_http;

canned_server& server() {
  static canned_server s;
  return s;
}

// One GET the loader's way; the body's size, or 0 on failure.
size_t wininet_get(HINTERNET internet, const char* path) {
  HINTERNET c = InternetConnectA(internet, "127.0.0.1", INTERNET_PORT(server().port()), nullptr, nullptr,
                                 INTERNET_SERVICE_HTTP, 0, 0);
  LPCSTR accept[] = {"*/*", nullptr};
  HINTERNET r = HttpOpenRequestA(c, "GET", path, "HTTP/1.1", "", accept,
                                 INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
  size_t total = 0;
  if (HttpSendRequestA(r, "", 0, nullptr, 0)) {
    char block[4096];
    DWORD got = 0;
    while (InternetReadFile(r, block, sizeof block, &got) && got) total += got;
  }
  InternetCloseHandle(r);
  InternetCloseHandle(c);
  return total;
}

std::string url(const char* path) { return "http://127.0.0.1:" + std::to_string(server().port()) + path; }

void BM_wininet_keep_alive_gets(benchmark::State& state) {
  HINTERNET internet = InternetOpenA("bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  for (auto _ : state)
    for (int i = 0; i < gets; ++i)
      if (wininet_get(internet, "/small") != small_size) state.SkipWithError("short response");
  InternetCloseHandle(internet);
}

void BM_curl_easy_keep_alive_gets(benchmark::State& state) {
  curl_client client;
  std::string small = url("/small");
  for (auto _ : state)
    for (int i = 0; i < gets; ++i)
      if (!client.get(small)) state.SkipWithError("failed");
}

void BM_wininet_100_mib(benchmark::State& state) {
  HINTERNET internet = InternetOpenA("bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  for (auto _ : state)
    if (wininet_get(internet, "/large") != large_size) state.SkipWithError("short response");
  state.SetBytesProcessed(int64_t(state.iterations() * large_size));
  InternetCloseHandle(internet);
}

void BM_curl_easy_100_mib(benchmark::State& state) {
  curl_client client;
  std::string large = url("/large");
  for (auto _ : state)
    if (!client.get(large)) state.SkipWithError("failed");
  state.SetBytesProcessed(int64_t(state.iterations() * large_size));
}

BENCHMARK(BM_wininet_keep_alive_gets)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curl_easy_keep_alive_gets)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_wininet_100_mib)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curl_easy_100_mib)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("1,000 keep-alive GETs of 1 KiB / libcurl easy", "BM_wininet_keep_alive_gets/real_time",
                  "BM_curl_easy_keep_alive_gets/real_time");
    t.print_ratio("one 100 MiB body / libcurl easy", "BM_wininet_100_mib/real_time", "BM_curl_easy_100_mib/real_time");
  });
}
