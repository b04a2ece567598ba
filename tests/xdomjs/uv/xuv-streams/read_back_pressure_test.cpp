// Back-pressure: a child writes 100 MB into its piped standard output while the script reads it
// slowly. Each read takes one arrival and stops reading, so the child can get no further ahead
// than the pipe holds; all 100 MB then arrive whole and in order.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "../stream_page.h"
#include "support/child_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr unsigned long long child_output_bytes = 100ull << 20;

unsigned long long written_so_far(const std::string& progress) {
  std::ifstream in(progress);
  unsigned long long count = 0;
  in >> count;
  return count;
}

TEST(ReadBackPressure, ASlowReaderHoldsTheWriterBack) {
  winapi_test::temp_folder folder;
  std::string progress = (folder.path() / "progress").string();
  sys_test::stream_page page;
  page.eval("globalThis.p = sys.spawn([" + sys_test::script_literal(winapi_test::child_fixture_path().string()) +
            ", 'output', '" + std::to_string(child_output_bytes) + "', " + sys_test::script_literal(progress) +
            "], {stdout: 'pipe'}); globalThis.taken = 0;");
  // a few slow reads of 4 KiB, each given time for the child to run ahead if it could
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(page.run_async("taken += (await p.stdout.read(4096)).byteLength; return 1;"), "ok: 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  // what the pipe holds (64 KiB here, up to 1 MiB where it was grown) and one block of the child
  EXPECT_LT(written_so_far(progress), (1u << 20) + (64u << 10) + 5 * 4096u);
  EXPECT_EQ(page.run_async("let sum = 0, at = taken;"
                           " for (let b; (b = await p.stdout.read(1 << 20)) !== undefined;) {"
                           "   let v = new Uint8Array(b);"
                           "   for (let i = 0; i < v.length; i += 4093) if (v[i] !== (at + i) % 65536 % 251) throw 'at ' + (at + i);"
                           "   at += v.length;"
                           " }"
                           " return [at, (await p.wait()).exitCode].join();"),
            "ok: " + std::to_string(child_output_bytes) + ",0");
  EXPECT_EQ(written_so_far(progress), child_output_bytes);
}

}  // namespace
