#include "wire.h"

#include <fstream>

namespace inspect {
namespace {

uint32_t big_endian_length(const std::string& bytes) {
  auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

constexpr char unreadable_line[] = "{\"inspector\":\"unreadable\"}";

}  // namespace

wire::wire(std::string snapshot_folder)
    : runtime_(JS_NewRuntime()), context_(JS_NewContext(runtime_)), snapshot_folder_(std::move(snapshot_folder)) {}

wire::~wire() {
  JS_FreeContext(context_);
  JS_FreeRuntime(runtime_);
}

std::string wire::framed(const std::string& body) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out += char((body.size() >> shift) & 0xFF);
  return out + body;
}

bool wire::frame(const std::string& name, bool needs_response, const std::string& json, std::string& out) {
  JSValue data = JS_ParseJSON(context_, json.c_str(), json.size(), "<command>");
  if (JS_IsException(data)) {
    JS_FreeValue(context_, JS_GetException(context_));
    return false;
  }
  return frame_value(name, needs_response, data, out);
}

bool wire::frame_value(const std::string& name, bool needs_response, JSValue data, std::string& out) {
  JSValue message = JS_NewArray(context_);
  JS_SetPropertyUint32(context_, message, 0, JS_NewStringLen(context_, name.data(), name.size()));
  JS_SetPropertyUint32(context_, message, 1, JS_NewBool(context_, needs_response));
  JS_SetPropertyUint32(context_, message, 2, data);
  size_t size = 0;
  uint8_t* written = JS_WriteObject(context_, &size, message, 0);
  JS_FreeValue(context_, message);
  if (!written) {
    JS_FreeValue(context_, JS_GetException(context_));
    return false;
  }
  out = framed(std::string(reinterpret_cast<const char*>(written), size));
  js_free(context_, written);
  return true;
}

bool wire::feed(const char* bytes, size_t size, const std::function<void(const std::string&)>& each) {
  pending_.append(bytes, size);
  size_t at = 0;
  while (pending_.size() - at >= 4) {
    uint32_t length = big_endian_length(pending_.substr(at, 4));
    if (length > max_message_bytes) {
      pending_.clear();
      return false;
    }
    if (pending_.size() - at - 4 < length) break;
    each(line_of(reinterpret_cast<const uint8_t*>(pending_.data() + at + 4), length));
    at += 4 + length;
  }
  pending_.erase(0, at);
  return true;
}

// A message as JSON; a snapshot's bytes go to their file first when a folder was named.
std::string wire::line_of(const uint8_t* bytes, size_t size) {
  // shared objects are read, never bytecode
  JSValue message = JS_ReadObject(context_, bytes, size, JS_READ_OBJ_REFERENCE);
  if (JS_IsException(message)) {
    JS_FreeValue(context_, JS_GetException(context_));
    return unreadable_line;
  }
  JSValue name = JS_GetPropertyUint32(context_, message, 0);
  const char* text = JS_IsString(name) ? JS_ToCString(context_, name) : nullptr;
  if (text && std::string(text) == "snapshot") {
    JSValue data = JS_GetPropertyUint32(context_, message, 2);
    size_t length = 0;
    if (uint8_t* png = JS_GetArrayBuffer(context_, &length, data)) {
      JSValue named = JS_NewObject(context_);
      if (!snapshot_folder_.empty()) {
        std::string path = snapshot_folder_ + "/snapshot-" + std::to_string(++snapshots_) + ".png";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), std::streamsize(length));
        JS_SetPropertyStr(context_, named, "png", JS_NewString(context_, path.c_str()));
      }
      JS_SetPropertyStr(context_, named, "bytes", JS_NewInt64(context_, int64_t(length)));
      JS_SetPropertyUint32(context_, message, 2, named);
    } else {
      JS_FreeValue(context_, JS_GetException(context_));
    }
    JS_FreeValue(context_, data);
  }
  if (text) JS_FreeCString(context_, text);
  JS_FreeValue(context_, name);
  JSValue json = JS_JSONStringify(context_, message, JS_UNDEFINED, JS_UNDEFINED);
  JS_FreeValue(context_, message);
  std::string line = unreadable_line;
  if (JS_IsString(json)) {
    const char* out = JS_ToCString(context_, json);
    if (out) line = out;
    JS_FreeCString(context_, out);
  } else if (JS_IsException(json)) {
    JS_FreeValue(context_, JS_GetException(context_));
  }
  JS_FreeValue(context_, json);
  return line;
}

}  // namespace inspect
