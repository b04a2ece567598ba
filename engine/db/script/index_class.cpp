// Index objects: plain script objects of the class "Index" whose storage slot names the index
// header's id (always loaded: the header is the object). Keys are converted as field values are;
// the objects of an index are plain objects. An iterator holds its Index object and asks its
// slot at every step, so that a storage closed under it ends it instead of reaching a closed
// database.
#include "db/script/index_class.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>

#include "db/db_format.h"
#include "db/script/persistent_objects.h"
#include "db/script/script_class.h"
#include "db/script/script_values.h"
#include "xdomjs/runtime/function_list.h"

namespace db::script {
namespace {

// Gives scripts typed access to database indexes: lookup, insert, delete, clear and range
// iteration. Each index method first turns its `this` into an open storage and header id through
// index_of, then converts its key with index_key_of, if it takes one, and calls the dbs_
// functions. Ids that come back become script objects through object_for, which reuses the object
// already mapped to an id. register_index_classes has to run before any Index or iterator object
// is made, since it allocates the two class ids shared by all contexts.
JSClassID index_class_id, iterator_class_id;

struct key_type_name {
  std::string_view text;
  uint8_t type;
};
// Read in both directions: create_index looks up a type by its exact, case-sensitive name, and
// index_type looks up a name by type.
constexpr key_type_name key_types[] = {
    {"string", db_string}, {"integer", db_int32}, {"long", db_int64}, {"float", db_double}, {"date", db_date},
};

// Borrowed for one call: it holds no reference, so it must not be kept across calls that could
// close the storage.
struct index_ref {
  storage* s = nullptr;
  uint32_t id = 0;
};

// The storage and header id of an Index object of an open storage; an exception otherwise.
// An index whose creation failed, or whose storage closed, has no slot.
bool index_of(JSContext* ctx, JSValueConst this_val, index_ref& out) {
  if (!is_index_object(this_val)) {
    JS_ThrowTypeError(ctx, "not an Index");
    return false;
  }
  slot_state slot = get_storage_slot(this_val);
  if (!slot.owner || !slot.owner->db) {
    JS_ThrowTypeError(ctx, "invalid Index");
    return false;
  }
  out = {slot.owner, slot.id};
  return true;
}

// A key of a number as the index's own kind of number: a whole number held as a double is an
// integer key of an integer index, and an integer a float key of a float index.
index_key index_key_of(const index_ref& ix, JSValueConst v) {
  // Only int32 and double keys are converted; other kinds leave here unchanged. In an integer
  // index 5.0 becomes the int32 5, while 5.5 stays a double; in a float index 3 becomes 3.0, 8
  // bytes long.
  index_key key = key_of(*ix.s, v);
  if (key.type != db_int32 && key.type != db_double) return key;
  uint8_t type = dbs_index_type(ix.s->db, ix.id);
  double number;
  if (key.type == db_int32) number = double(int32_t(load32(key.bytes.data())));
  else memcpy(&number, key.bytes.data(), 8);
  auto put = [&key](uint8_t as, const void* bytes, uint32_t n) {
    key.type = as;
    key.bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + n);
  };
  // NaN is unequal to itself and so is not whole. Infinity passes this test but fails the range
  // checks below.
  bool whole = number == std::trunc(number);
  if (type == db_double) {
    put(db_double, &number, 8);
  } else if (type == db_int32 && whole && number >= INT32_MIN && number <= INT32_MAX) {
    int32_t n = int32_t(number);
    // The range checks come before the casts because converting a double that does not fit an
    // integer type is undefined. For int64 the upper bound is exclusive: 2^63 is one more than the
    // largest int64, while -2^63 fits exactly.
    put(db_int32, &n, 4);
  } else if (type == db_int64 && whole && number >= -0x1p63 && number < 0x1p63) {
    int64_t n = int64_t(number);
    put(db_int64, &n, 8);
  }
  return key;
}

// Gives an empty key a non-null address, since an empty vector's data() may be null and
// select_range passes null for an absent bound.
const void* key_bytes(const index_key& key) {
  static const uint8_t empty = 0;
  return key.bytes.empty() ? &empty : key.bytes.data();
}

// A unique index yields one object or undefined, any other an array, empty when nothing matched.
// Objects not yet in memory come back unloaded, so their fields are read only when used.
JSValue objects_of(storage& s, const uint32_t* ids, uint32_t count, bool unique) {
  if (unique) return count ? object_for(s, ids[0], false) : JS_UNDEFINED;
  JSValue list = JS_NewArray(s.ctx);
  for (uint32_t i = 0; i < count && !JS_IsException(list); ++i)
    JS_SetPropertyUint32(s.ctx, list, i, object_for(s, ids[i], false));
  return list;
}

JSValue index_get(JSContext* ctx, JSValueConst this_val, int, JSValueConst* argv) {
  index_ref ix;
  if (!index_of(ctx, this_val, ix)) return JS_EXCEPTION;
  index_key key = index_key_of(ix, argv[0]);
  uint32_t* ids = nullptr;
  uint32_t count = dbs_find(ix.s->db, ix.id, key.type, key_bytes(key), uint32_t(key.bytes.size()), &ids);
  // The ids belong to this call until dbs_free_results, so they are turned into objects first.
  JSValue result = objects_of(*ix.s, ids, count, dbs_is_unique(ix.s->db, ix.id));
  dbs_free_results(ids);
  return result;
}

JSValue index_set(JSContext* ctx, JSValueConst this_val, int argc, JSValueConst* argv) {
  index_ref ix;
  if (!index_of(ctx, this_val, ix)) return JS_EXCEPTION;
  if (!is_plain_object(argv[1])) return JS_ThrowTypeError(ctx, "index can contain only plain objects");
  // A new object gets its id here and is marked modified; write_object then stores its contents
  // under that id before the index refers to it. An object already in this storage keeps its id
  // and is written only if modified. An id of 0 means failure and makes the method return false.
  uint32_t object = persist(*ix.s, argv[1]);
  write_object(*ix.s, argv[1]);
  bool replace = argc >= 3 && JS_ToBool(ctx, argv[2]);
  index_key key = index_key_of(ix, argv[0]);
  return JS_NewBool(ctx, object && dbs_insert(ix.s->db, ix.id, key_bytes(key), key.type, uint32_t(key.bytes.size()),
                                              object, replace));
}

JSValue index_delete(JSContext* ctx, JSValueConst this_val, int argc, JSValueConst* argv) {
  index_ref ix;
  if (!index_of(ctx, this_val, ix)) return JS_EXCEPTION;
  if (argc < 1) return JS_ThrowTypeError(ctx, "no key to delete");
  uint32_t object = 0;
  if (argc >= 2) {
    slot_state slot = get_storage_slot(argv[1]);
    // Ids are numbered per storage, so the id is taken only from an object of the index's own
    // storage.
    if (slot.owner == ix.s) object = slot.id;
  }
  index_key key = index_key_of(ix, argv[0]);
  return JS_NewBool(ctx, dbs_remove(ix.s->db, ix.id, key_bytes(key), key.type, uint32_t(key.bytes.size()), object));
}

JSValue index_clear(JSContext* ctx, JSValueConst this_val, int, JSValueConst*) {
  index_ref ix;
  if (!index_of(ctx, this_val, ix)) return JS_EXCEPTION;
  dbs_clear_index(ix.s->db, ix.id);
  return JS_UNDEFINED;
}

// Owns a reference to the Index object, which keeps its slot available to iterator_next, and the
// cursor, which is null once iteration has ended.
struct iterator_record {
  JSValue index;
  dbIndexCursor* cursor;
};

// Takes over the cursor, closing it if the iterator object cannot be created.
JSValue new_iterator(JSContext* ctx, JSValueConst index, dbIndexCursor* cursor) {
  JSValue it = JS_NewObjectClass(ctx, int(iterator_class_id));
  if (JS_IsException(it)) {
    dbs_close_cursor(cursor);
    return it;
  }
  JS_SetOpaque(it, new iterator_record{JS_DupValue(ctx, index), cursor});
  return it;
}

// A bound: absent for null and undefined.
bool bound_of(const index_ref& ix, JSValueConst v, index_key& key) {
  if (JS_IsNull(v) || JS_IsUndefined(v)) return false;
  key = index_key_of(ix, v);
  return true;
}

JSValue select_range(JSContext* ctx, JSValueConst this_val, int argc, JSValueConst* argv) {
  index_ref ix;
  if (!index_of(ctx, this_val, ix)) return JS_EXCEPTION;
  index_key low, high;
  // The argc tests must come first: index_iterator calls with no arguments and a null argv.
  bool has_low = argc >= 1 && bound_of(ix, argv[0], low);
  bool has_high = argc >= 2 && bound_of(ix, argv[1], high);
  // Defaults depend on the argument count, not on undefined: select(1, 5) ascends with both ends
  // included, but an explicit undefined as third argument converts to false and descends.
  bool ascending = argc < 3 || JS_ToBool(ctx, argv[2]);
  bool low_inclusive = argc < 4 || JS_ToBool(ctx, argv[3]);
  bool high_inclusive = argc < 5 || JS_ToBool(ctx, argv[4]);
  // The key type of the bounds: the lower one's, else the upper one's, else the index's own.
  uint8_t type = has_low ? low.type : has_high ? high.type : dbs_index_type(ix.s->db, ix.id);
  dbIndexCursor* cursor =
      dbs_open_cursor(ix.s->db, ix.id, type, has_low ? key_bytes(low) : nullptr, uint32_t(low.bytes.size()),
                      low_inclusive, has_high ? key_bytes(high) : nullptr, uint32_t(high.bytes.size()), high_inclusive,
                      ascending);
  if (!cursor) return JS_ThrowTypeError(ctx, "cannot select from the index");
  return new_iterator(ctx, this_val, cursor);
}

JSValue index_iterator(JSContext* ctx, JSValueConst this_val, int, JSValueConst*) {
  return select_range(ctx, this_val, 0, nullptr);
}

// Counts by a lookup without a key, which also produces an id list that has to be freed.
JSValue index_length(JSContext* ctx, JSValueConst this_val) {
  index_ref ix;
  if (!index_of(ctx, this_val, ix)) return JS_EXCEPTION;
  uint32_t* ids = nullptr;
  uint32_t count = dbs_find(ix.s->db, ix.id, dbs_index_type(ix.s->db, ix.id), nullptr, 0, &ids);
  dbs_free_results(ids);
  return JS_NewUint32(ctx, count);
}

JSValue index_unique(JSContext* ctx, JSValueConst this_val) {
  index_ref ix;
  if (!index_of(ctx, this_val, ix)) return JS_EXCEPTION;
  return JS_NewBool(ctx, dbs_is_unique(ix.s->db, ix.id));
}

JSValue index_type(JSContext* ctx, JSValueConst this_val) {
  index_ref ix;
  if (!index_of(ctx, this_val, ix)) return JS_EXCEPTION;
  uint8_t type = dbs_index_type(ix.s->db, ix.id);
  for (const key_type_name& k : key_types)
    if (k.type == type) return JS_NewStringLen(ctx, k.text.data(), k.text.size());
  return JS_NULL;
}

JSValue iterator_next(JSContext* ctx, JSValueConst this_val, int, JSValueConst*, int* done, int) {
  auto* it = static_cast<iterator_record*>(JS_GetOpaque(this_val, iterator_class_id));
  if (!it) return JS_ThrowTypeError(ctx, "not a Storage.IndexIterator");
  slot_state slot = get_storage_slot(it->index);
  // The slot is checked before the cursor is touched, so a closed storage gives id 0, the same as
  // the end of the range. A nonzero id therefore implies that slot.owner is set.
  uint32_t id = it->cursor && slot.owner && slot.owner->db ? dbs_cursor_next(it->cursor) : 0;
  *done = id == 0;
  if (id) return object_for(*slot.owner, id, false);
  dbs_close_cursor(it->cursor);
  // Clearing the cursor makes later calls report the end again and keeps the finalizer from
  // closing it twice.
  it->cursor = nullptr;
  return JS_UNDEFINED;
}

JSValue iterator_self(JSContext* ctx, JSValueConst this_val, int, JSValueConst*) { return JS_DupValue(ctx, this_val); }

// Runs without a context, hence JS_FreeValueRT. The record is missing if the object dies before
// new_iterator attaches one.
void finalize_iterator(JSRuntime* rt, JSValue val) {
  auto* it = static_cast<iterator_record*>(JS_GetOpaque(val, iterator_class_id));
  if (!it) return;
  dbs_close_cursor(it->cursor);
  JS_FreeValueRT(rt, it->index);
  delete it;
}

// Shows the collector the reference to the Index. Without it, a script that stores an iterator as
// a property of its own Index would form a cycle that is never freed.
void mark_iterator(JSRuntime* rt, JSValueConst val, JS_MarkFunc* mark) {
  if (auto* it = static_cast<iterator_record*>(JS_GetOpaque(val, iterator_class_id))) JS_MarkValue(rt, it->index, mark);
}

JSCFunctionListEntry iterator_next_entry() {
  JSCFunctionListEntry e = qjs::entry::method("next", 0, nullptr);
  // With this calling convention the engine passes the done flag and wraps the returned value in
  // the { value, done } object itself, so iterator_next returns the bare value.
  e.u.func.cproto = JS_CFUNC_iterator_next;
  e.u.func.cfunc.iterator_next = iterator_next;
  return e;
}

// The numbers are declared argument counts. The engine fills missing arguments with undefined up
// to that count, which is why index_get may read argv[0] unchecked; argc still tells how many were
// really passed.
const JSCFunctionListEntry index_members[] = {
    qjs::entry::string_property("[Symbol.toStringTag]", "Storage.Index", JS_PROP_CONFIGURABLE),
    qjs::entry::method("delete", 2, index_delete),
    qjs::entry::method("clear", 0, index_clear),
    qjs::entry::method("get", 1, index_get),
    qjs::entry::method("set", 3, index_set),
    qjs::entry::method("select", 5, select_range),
    qjs::entry::getter("length", index_length),
    qjs::entry::getter("unique", index_unique),
    qjs::entry::getter("type", index_type),
    qjs::entry::method("[Symbol.iterator]", 0, index_iterator),
};

const JSCFunctionListEntry iterator_members[] = {
    iterator_next_entry(),
    qjs::entry::string_property("[Symbol.toStringTag]", "Storage.IndexIterator", JS_PROP_CONFIGURABLE),
    qjs::entry::method("[Symbol.iterator]", 0, iterator_self),
};

}  // namespace

void register_index_classes(JSContext* ctx) {
  static std::once_flag allocated;
  // The class ids are process-wide and allocated once, whereas the classes are registered for each
  // context.
  std::call_once(allocated, [] {
    JS_NewClassID(&index_class_id);
    JS_NewClassID(&iterator_class_id);
  });
  register_script_class(ctx, index_class_id, "Index", nullptr, nullptr, index_members, int(std::size(index_members)));
  register_script_class(ctx, iterator_class_id, "Storage.IndexIterator", finalize_iterator, mark_iterator,
                        iterator_members, int(std::size(iterator_members)));
}

// Before registration the class id is 0, and the first test keeps that from matching anything.
bool is_index_object(JSValueConst v) { return index_class_id && JS_GetClassID(v) == index_class_id; }

// Looking for a mapped object first keeps one script object per header id, so comparing Index
// objects by identity works.
JSValue index_object_for(storage& s, uint32_t id) {
  JSValue mapped = mapped_object(s, id);
  if (!JS_IsUndefined(mapped)) return mapped;
  return adopt(s, JS_NewObjectClass(s.ctx, int(index_class_id)), id, JS_STORAGE_LOADED);
}

JSValue create_index(JSContext* ctx, storage& s, int argc, JSValueConst* argv) {
  const char* text = JS_ToCString(ctx, argv[0]);
  // A failed conversion leaves an empty name, which matches no type; its pending exception is then
  // replaced by the TypeError below.
  std::string_view name = text ? text : "";
  const key_type_name* found = nullptr;
  for (const key_type_name& k : key_types)
    if (k.text == name) found = &k;
  // The name points into this text, so it is freed only after the comparisons.
  JS_FreeCString(ctx, text);
  if (!found) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return JS_ThrowTypeError(ctx, "invalid Index type");
  }
  bool unique = argc < 2 || JS_ToBool(ctx, argv[1]);
  uint32_t id = dbs_create_index(s.db, found->type, unique);
  // If creation fails, the caller still gets an Index object, but without a slot, so its methods
  // throw "invalid Index".
  return id ? index_object_for(s, id) : JS_NewObjectClass(ctx, int(index_class_id));
}

}  // namespace db::script
