// Conversions between script values and packed database values. Strings are stored as their
// UTF-8 bytes; a first byte of 0, 1 or 2 marks binary data, UTF-8 after a marker and UTF-16, so
// "" and strings starting with U+0000 to U+0002 get the marker byte 1 before them. Null and
// undefined are the empty string. Dates are 100-nanosecond ticks since 1601.
#include "db/script/script_values.h"

#include <cmath>
#include <string>

#include "db/script/persistent_objects.h"

namespace db::script {
namespace {

constexpr int64_t epoch_1601_ms = 11644473600000;
constexpr uint32_t longest_name = 1021;

void store_null(dbStoreBuffer* buffer) { dbs_store_value(buffer, db_string, "", 0); }

void store_text(dbStoreBuffer* buffer, const char* text, size_t length) {
  auto first = static_cast<unsigned char>(length ? text[0] : 0);
  if (length == 0 || first <= 2) {
    std::string marked(1, '\1');
    marked.append(text, length);
    dbs_store_value(buffer, db_string, marked.data(), uint32_t(marked.size()));
  } else {
    dbs_store_value(buffer, db_string, text, uint32_t(length));
  }
}

void store_string(dbStoreBuffer* buffer, JSContext* ctx, JSValueConst v) {
  size_t length;
  const char* text = JS_ToCStringLen(ctx, &length, v);
  if (!text) return store_null(buffer);
  store_text(buffer, text, length);
  JS_FreeCString(ctx, text);
}

void store_reference(storage& s, dbStoreBuffer* buffer, uint8_t type, JSValueConst obj) {
  uint32_t id = persist(s, obj);
  dbs_store_value(buffer, type, &id, 4);
}

bool store_object(storage& s, dbStoreBuffer* buffer, JSValueConst v) {
  if (is_plain_array(v)) {
    store_reference(s, buffer, db_array_ref, v);
    return true;
  }
  size_t size;
  if (JS_GetClassID(v) != 0 && JS_GetArrayBuffer(s.ctx, &size, v)) {
    uint8_t* bytes = JS_GetArrayBuffer(s.ctx, &size, v);
    dbs_store_value(buffer, db_binary, bytes, uint32_t(size));
    return true;
  }
  JS_FreeValue(s.ctx, JS_GetException(s.ctx));
  if (is_plain_object(v)) {
    store_reference(s, buffer, db_object_ref, v);
    return true;
  }
  double ms;
  if (JS_GetDateValue(v, &ms) && std::isfinite(ms)) {
    int64_t ticks = (int64_t(std::trunc(ms)) + epoch_1601_ms) * 10000;
    dbs_store_value(buffer, db_date, &ticks, 8);
    return true;
  }
  return false;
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

// The text of a stored string after its marker, with whether there is one; the bytes of binary
// data (marker 0) are not text.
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
  switch (JS_VALUE_GET_TAG(v)) {
    case JS_TAG_INT: {
      int32_t n = JS_VALUE_GET_INT(v);
      return dbs_store_value(buffer, db_int32, &n, 4);
    }
    case JS_TAG_FLOAT64: {
      double d = JS_VALUE_GET_FLOAT64(v);
      return dbs_store_value(buffer, db_double, &d, 8);
    }
    case JS_TAG_BOOL: {
      uint8_t b = JS_VALUE_GET_BOOL(v) ? 1 : 0;
      return dbs_store_value(buffer, db_boolean, &b, 1);
    }
    case JS_TAG_STRING:
      return store_string(buffer, s.ctx, v);
    case JS_TAG_BIG_INT: {
      int64_t n = 0;
      JS_ToBigInt64(s.ctx, &n, v);
      return dbs_store_value(buffer, db_int64, &n, 8);
    }
    case JS_TAG_OBJECT:
      if (store_object(s, buffer, v)) return;
      break;
    default:
      break;
  }
  store_null(buffer);
}

JSValue script_value_of(storage& s, const dbValue& v) {
  switch (v.type) {
    case db_object_ref:
    case db_array_ref:
      if (v.number == 0) return JS_NULL;
      return object_for(s, v.number, v.type == db_array_ref);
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
  const char* text = JS_AtomToCString(ctx, name);
  if (!text) return store_null(buffer);
  size_t length = strlen(text);
  if (length > longest_name) length = longest_name;
  store_text(buffer, text, length);
  JS_FreeCString(ctx, text);
}

}  // namespace db::script
