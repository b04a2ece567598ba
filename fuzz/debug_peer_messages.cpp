// Fuzzes an authenticated debug peer's read loop in a debug-mode document: the first byte picks
// random frames (the rest as one message's bytes, written in pieces the next two bytes pick) or
// a message of one of the inspector's names (all but "toeval", which runs its text) with data
// of the type the next byte picks made from the rest. Every input is answered or ignored; the
// connection stays up and the peer answers a request after it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cut_points.h"
#include "debug_peer_harness.h"

namespace {

constexpr const char* names[] = {"contentOf", "highlightElement", "stackOf", "detailsOf", "objectElements",
                                 "breakpoints", "atBreakpointResponse", "resp", "unknown", "auth"};

peer_harness& harness() {
  static peer_harness* h = [] {
    auto* made = new peer_harness();
    made->open_page(true);
    return made;
  }();
  return *h;
}

// The data of the type `kind` picks, made from the bytes.
JSValue data_of(JSContext* ctx, uint8_t kind, const std::string& text) {
  switch (kind % 6) {
    case 0: {
      JSValue v = JS_ParseJSON(ctx, text.c_str(), text.size(), "<data>");
      if (!JS_IsException(v)) return v;
      JS_FreeValue(ctx, JS_GetException(ctx));
      return JS_NewStringLen(ctx, text.data(), text.size());
    }
    case 1: return JS_NewStringLen(ctx, text.data(), text.size());
    case 2: {
      double d = 0;
      std::memcpy(&d, text.data(), std::min(text.size(), sizeof d));
      return JS_NewFloat64(ctx, d);
    }
    case 3: return JS_NewArrayBufferCopy(ctx, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    case 4: {
      JSValue pair = JS_NewArray(ctx);
      JS_SetPropertyUint32(ctx, pair, 0, JS_NewString(ctx, text.size() % 2 ? "step" : "variables"));
      JS_SetPropertyUint32(ctx, pair, 1, JS_NewInt32(ctx, int32_t(text.size()) - 3));
      return pair;
    }
    default: return text.empty() ? JS_UNDEFINED : JS_NULL;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  peer_harness& h = harness();
  if (!h.connected() || size < 2) return 0;
  int before = h.answers();
  uint8_t mode = data[0];
  ++data, --size;
  if (mode & 1) {
    cut_points cuts;
    if (!take_cut_points(data, size, cuts)) return 0;
    std::string frame = inspect::wire::framed(std::string(reinterpret_cast<const char*>(data), size));
    // the length's four bytes come first
    h.write(frame.substr(0, 4 + cuts.first));
    h.pump();
    h.write(frame.substr(4 + cuts.first, cuts.second - cuts.first));
    h.pump();
    h.write(frame.substr(4 + cuts.second));
  } else {
    uint8_t kind = data[0];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* name = names[(mode >> 1) % std::size(names)];
    h.write_message(name, (mode >> 5) & 1, data_of(h.values(), kind, text));
  }
  h.write_message("stackOf", true, JS_NULL);
  h.pump_until_answers(before + 1, 2000);
  return 0;
}
