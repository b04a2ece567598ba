// Script values as database values and back: numbers, booleans, strings, BigInts, dates and
// binary data by value; arrays and plain objects by reference to their own database objects.
#pragma once

#include <vector>

#include "db/script/storage_record.h"

namespace db::script {

// Appends the value's packed form; arrays and plain objects are persisted first. Values with no
// conversion (functions, symbols, Maps, other built-ins) are stored as null.
void store_script_value(storage& s, dbStoreBuffer* buffer, JSValueConst v);

// An index key: the converted value's type and bytes; null and undefined give an empty string.
struct index_key {
  uint8_t type = db_string;
  std::vector<uint8_t> bytes;
  bool absent() const { return type == db_string && bytes.empty(); }
};
index_key key_of(storage& s, JSValueConst v);

// The script value of a decoded database value; an exception for arrays, maps and unknown codes.
JSValue script_value_of(storage& s, const dbValue& v);

// The property name a stored map key gives, JS_ATOM_NULL when it gives none.
JSAtom property_name_of(JSContext* ctx, const dbValue& key);

// Stores a property name as a string key of at most 1021 bytes.
void store_property_name(dbStoreBuffer* buffer, JSContext* ctx, JSAtom name);

}  // namespace db::script
