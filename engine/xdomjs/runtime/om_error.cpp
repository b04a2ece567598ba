// Raising native errors as script errors. The engine formats messages into 256 bytes: a longer
// message is cut here first, before a whole UTF-8 character; "%s" keeps a percent sign as it is.
#include "xdomjs/runtime/om_error.h"

#include <string>

namespace qjs::om {
namespace {

constexpr size_t message_bytes = 255;

std::string cut_message(const char* text) {
  std::string message(text);
  if (message.size() <= message_bytes) return message;
  size_t end = message_bytes;
  while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) --end;
  message.resize(end);
  return message;
}

}  // namespace

JSValue error::raise(JSContext* ctx) const { return JS_ThrowInternalError(ctx, "%s", cut_message(what()).c_str()); }

JSValue type_error::raise(JSContext* ctx) const { return JS_ThrowTypeError(ctx, "%s", cut_message(what()).c_str()); }

JSValue range_error::raise(JSContext* ctx) const { return JS_ThrowRangeError(ctx, "%s", cut_message(what()).c_str()); }

JSValue assertion_error::raise(JSContext* ctx) const {
  return JS_ThrowAssertionError(ctx, "%s", cut_message(what()).c_str());
}

}  // namespace qjs::om
