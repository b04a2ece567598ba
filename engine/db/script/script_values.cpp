// Conversions between script values and packed database values. Strings are stored as their
// UTF-8 bytes; a first byte of 0, 1 or 2 marks binary data, UTF-8 after a marker and UTF-16, so
// "" and strings starting with U+0000 to U+0002 get the marker byte 1 before them. Null and
// undefined are the empty string. Dates are 100-nanosecond ticks since 1601.
#include "db/script/script_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "db/script/index_class.h"
#include "db/script/persistent_objects.h"

namespace db::script {
namespace {

constexpr int64_t epoch_1601_ms = 11644473600000;
constexpr uint32_t longest_name = 1021;

// Where converted values go: the packed values of a store buffer, or the bytes of an index key.
using value_sink = std::function<void(uint8_t type, const void* value, uint32_t length)>;

void put_null(const value_sink& put) { put(db_string, "", 0); }

void put_text(const value_sink& put, const char* text, size_t length) {
  auto first = static_cast<unsigned char>(length ? text[0] : 0);
  if (length == 0 || first <= 2) {
    std::string marked(1, '\1');
    marked.append(text, length);
    put(db_string, marked.data(), uint32_t(marked.size()));
  } else {
    put(db_string, text, uint32_t(length));
  }
}

void put_string(const value_sink& put, JSContext* ctx, JSValueConst v) {
  size_t length;
  const char* text = JS_ToCStringLen(ctx, &length, v);
  if (!text) return put_null(put);
  put_text(put, text, length);
  JS_FreeCString(ctx, text);
}

void put_reference(storage& s, const value_sink& put, uint8_t type, JSValueConst obj) {
  uint32_t id = persist(s, obj);
  put(type, &id, 4);
}

bool put_object(storage& s, const value_sink& put, JSValueConst v) {
  if (is_plain_array(v)) {
    put_reference(s, put, db_array_ref, v);
    return true;
  }
  if (is_index_object(v)) {
    // an index of another storage (or of none) is no reference here
    slot_state slot = get_storage_slot(v);
    if (slot.owner != &s) return false;
    put(db_index_ref, &slot.id, 4);
    return true;
  }
  size_t size;
  if (uint8_t* bytes = JS_GetArrayBuffer(s.ctx, &size, v)) {
    put(db_binary, bytes, uint32_t(size));
    return true;
  }
  JS_FreeValue(s.ctx, JS_GetException(s.ctx));
  if (is_plain_object(v)) {
    put_reference(s, put, db_object_ref, v);
    return true;
  }
  double ms;
  int64_t ticks;
  // the far ends of the script's date range have no ticks in 64 bits
  if (JS_GetDateValue(v, &ms) && std::isfinite(ms) &&
      !__builtin_mul_overflow(int64_t(std::trunc(ms)) + epoch_1601_ms, 10000, &ticks)) {
    put(db_date, &ticks, 8);
    return true;
  }
  return false;
}

void put_value(storage& s, const value_sink& put, JSValueConst v) {
  switch (JS_VALUE_GET_TAG(v)) {
    case JS_TAG_INT: {
      int32_t n = JS_VALUE_GET_INT(v);
      return put(db_int32, &n, 4);
    }
    case JS_TAG_FLOAT64: {
      double d = JS_VALUE_GET_FLOAT64(v);
      return put(db_double, &d, 8);
    }
    case JS_TAG_BOOL: {
      uint8_t b = JS_VALUE_GET_BOOL(v) ? 1 : 0;
      return put(db_boolean, &b, 1);
    }
    case JS_TAG_STRING:
      return put_string(put, s.ctx, v);
    case JS_TAG_BIG_INT: {
      int64_t n = 0;
      JS_ToBigInt64(s.ctx, &n, v);
      return put(db_int64, &n, 8);
    }
    case JS_TAG_OBJECT:
      if (put_object(s, put, v)) return;
      break;
    default:
      break;
  }
  put_null(put);
}

// UTF-16 code units, each as UTF-8 on its own: a pair of surrogates comes out as two
// three-byte sequences, which the engine's decoder joins again.
std::string utf8_of_units(const uint8_t* bytes, uint32_t length) {
  std::string out;
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    uint32_t c = bytes[i] | bytes[i + 1] << 8;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | c >> 12);
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The text of a stored string after its marker; the bytes of binary data (marker 0) are not
// text.
std::string text_of(const dbValue& v) {
  const uint8_t* b = v.bytes;
  if (b[0] == 1) return std::string(reinterpret_cast<const char*>(b + 1), v.number - 1);
  if (b[0] == 2) return utf8_of_units(b + 1, v.number - 1);
  return std::string(reinterpret_cast<const char*>(b), v.number);
}

JSValue string_value_of(JSContext* ctx, const dbValue& v) {
  if (v.number == 0) return JS_NULL;
  if (v.bytes[0] == 0) return JS_NewArrayBufferCopy(ctx, v.bytes + 1, v.number - 1);
  std::string text = text_of(v);
  return JS_NewStringLen(ctx, text.data(), text.size());
}

template <typename T>
T payload_as(const dbValue& v) {
  T out;
  memcpy(&out, v.payload, sizeof out);
  return out;
}

}  // namespace

void store_script_value(storage& s, dbStoreBuffer* buffer, JSValueConst v) {
  put_value(s, [buffer](uint8_t type, const void* value, uint32_t length) { dbs_store_value(buffer, type, value, length); },
            v);
}

index_key key_of(storage& s, JSValueConst v) {
  index_key key;
  put_value(s,
            [&key](uint8_t type, const void* value, uint32_t length) {
              key.type = type;
              key.bytes.assign(static_cast<const uint8_t*>(value), static_cast<const uint8_t*>(value) + length);
            },
            v);
  return key;
}

JSValue script_value_of(storage& s, const dbValue& v) {
  switch (v.type) {
    case db_object_ref:
    case db_array_ref:
      if (v.number == 0) return JS_NULL;
      return object_for(s, v.number, v.type == db_array_ref);
    case db_index_ref:
      if (v.number == 0) return JS_NULL;
      return index_object_for(s, v.number);
    case db_boolean:
      return JS_NewBool(s.ctx, v.payload[0] != 0);
    case db_int32:
      return JS_NewInt32(s.ctx, int32_t(v.number));
    case db_date:
      return JS_NewDate(s.ctx, double(payload_as<int64_t>(v) / 10000 - epoch_1601_ms));
    case db_double:
      return JS_NewFloat64(s.ctx, payload_as<double>(v));
    case db_string:
      return string_value_of(s.ctx, v);
    case db_int64:
      return JS_NewBigInt64(s.ctx, payload_as<int64_t>(v));
    case db_binary:
      if (v.number == 0) return JS_NULL;
      return JS_NewArrayBufferCopy(s.ctx, v.bytes, v.number);
    default:
      return JS_ThrowTypeError(s.ctx, "not a value");
  }
}

JSAtom property_name_of(JSContext* ctx, const dbValue& key) {
  if (key.type != db_string || key.number == 0 || key.bytes[0] == 0) return JS_ATOM_NULL;
  std::string text = text_of(key);
  return JS_NewAtomLen(ctx, text.data(), text.size());
}

void store_property_name(dbStoreBuffer* buffer, JSContext* ctx, JSAtom name) {
  value_sink put = [buffer](uint8_t type, const void* value, uint32_t length) {
    dbs_store_value(buffer, type, value, length);
  };
  // the length is the string's own: names may hold U+0000
  JSValue string = JS_AtomToString(ctx, name);
  size_t length;
  const char* text = JS_ToCStringLen(ctx, &length, string);
  JS_FreeValue(ctx, string);
  if (!text) return put_null(put);
  put_text(put, text, std::min<size_t>(length, longest_name));
  JS_FreeCString(ctx, text);
}

}  // namespace db::script
