// Fuzzes the debug peer's reader of the first message, the inspector's proof: a fresh
// debug-mode page each input, whose peer connects and gets the input as its first bytes (framed
// when the first byte is odd, else raw). Without the token it answers nothing and, once a whole
// message has come, closes the pipe; a request after the input is never answered.
#include <cstddef>
#include <cstdint>

#include "debug_peer_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static peer_harness* h = new peer_harness();
  if (size < 1) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (h->open_page(false)) {
    int before = h->answers();
    h->write(data[0] & 1 ? inspect::wire::framed(bytes) : bytes);
    h->write_message("stackOf", true, JS_NULL);
    h->pump_until_answers(before + 1, 50);
    // the token itself, found by the fuzzer, opens the pipe as it should
    if (h->answers() != before && bytes.find(peer_harness::token) == std::string::npos) __builtin_trap();
  }
  h->close_page();
  return 0;
}
