// Loading, persisting and writing the plain objects and arrays of a storage. An object's
// database form is one field "." holding a map of its own enumerable string-keyed properties
// (class name: its script class's name, else "Object") or, for an array, an array of its
// elements (class name ""). Writing clears the object in memory: a plain object keeps its
// properties as undefined, an array is emptied, so that the engine's fast element reads, which
// pass no hook, find nothing and fall back to the paths that load.
#include "db/script/persistent_objects.h"

#include <string>
#include <vector>

#include "db/script/index_class.h"
#include "db/script/script_values.h"

namespace db::script {
namespace {

JSClassID object_class_id, array_class_id;

}  // namespace

void learn_object_classes(JSContext* ctx) {
  if (object_class_id) return;
  JSValue o = JS_NewObject(ctx), a = JS_NewArray(ctx);
  object_class_id = JS_GetClassID(o);
  array_class_id = JS_GetClassID(a);
  JS_FreeValue(ctx, o);
  JS_FreeValue(ctx, a);
}

namespace {

bool set_state(storage& s, JSValueConst obj, uint32_t id, JSStorageState state) {
  return JS_SetStorageSlot(s.ctx, obj, &s, id, state);
}

JSValue new_unloaded(storage& s, uint32_t id, bool array) {
  JSValue obj = array ? JS_NewArray(s.ctx) : JS_NewObject(s.ctx);
  return adopt(s, obj, id, JS_STORAGE_UNLOADED);
}

bool has_standard_prototype(JSContext* ctx, JSValueConst proto) {
  JSValue plain = JS_NewObject(ctx);
  JSValue standard = JS_GetPrototype(ctx, plain);
  bool same = JS_VALUE_GET_PTR(standard) == JS_VALUE_GET_PTR(proto);
  JS_FreeValue(ctx, standard);
  JS_FreeValue(ctx, plain);
  return same;
}

// The name of the object's script class when it has one, else "Object".
std::string class_name_of(JSContext* ctx, JSValueConst obj) {
  std::string name = "Object";
  JSValue proto = JS_GetPrototype(ctx, obj);
  if (JS_IsObject(proto) && !has_standard_prototype(ctx, proto)) {
    JSValue ctor = JS_GetPropertyStr(ctx, obj, "constructor");
    JSValue ctor_name = JS_IsBytecodeFunction(ctor) ? JS_GetPropertyStr(ctx, ctor, "name") : JS_UNDEFINED;
    if (JS_IsString(ctor_name)) {
      size_t length;
      if (const char* text = JS_ToCStringLen(ctx, &length, ctor_name)) {
        name.assign(text, length);
        JS_FreeCString(ctx, text);
      }
    }
    JS_FreeValue(ctx, ctor_name);
    JS_FreeValue(ctx, ctor);
  }
  JS_FreeValue(ctx, proto);
  JS_FreeValue(ctx, JS_GetException(ctx));
  return name;
}

void use_registered_prototype(storage& s, JSValueConst obj, std::string_view class_name) {
  if (class_name.empty() || class_name == "Object" || !JS_IsObject(s.classes)) return;
  std::string name(class_name);
  JSValue proto = JS_GetPropertyStr(s.ctx, s.classes, name.c_str());
  if (!JS_IsUndefined(proto) && !JS_IsException(proto)) JS_SetPrototype(s.ctx, obj, proto);
  JS_FreeValue(s.ctx, proto);
}

// Fills the object from its record's field "."; false when the record is not as written.
bool fill(storage& s, JSValueConst obj, dbLoadCursor* cursor, bool array) {
  if (!array) use_registered_prototype(s, obj, cursor->cls->name);
  if (!dbs_next_field(cursor)) {
    dbs_release_load(cursor);
    return false;
  }
  uint8_t expected = array ? db_array : db_map;
  bool ok = cursor->value.type == expected;
  for (uint32_t i = 0, n = cursor->value.number; ok && i < n; ++i) {
    JSAtom name = JS_ATOM_NULL;
    if (!array) {
      ok = dbs_next_value(cursor);
      if (ok) name = property_name_of(s.ctx, cursor->value);
    }
    ok = ok && dbs_next_value(cursor);
    if (!ok) break;
    JSValue v = script_value_of(s, cursor->value);
    if (JS_IsException(v)) {
      ok = false;
    } else if (array) {
      ok = JS_SetPropertyUint32(s.ctx, obj, i, v) >= 0;
    } else if (name != JS_ATOM_NULL) {
      ok = JS_SetProperty(s.ctx, obj, name, v) >= 0;
    } else {
      JS_FreeValue(s.ctx, v);
    }
    JS_FreeAtom(s.ctx, name);
  }
  dbs_release_load(cursor);
  return ok;
}

// The engine's read and write hooks: load an unloaded object. A failed load leaves the object
// in the state it found it, with what was set before the failure, and no exception pending.
void load_hook(JSContext* ctx, JSValueConst obj) {
  slot_state slot = get_storage_slot(obj);
  if (slot.state != JS_STORAGE_UNLOADED && slot.state != JS_STORAGE_LOADING) return;
  if (is_index_object(obj)) return;
  storage& s = *slot.owner;
  if (!s.db) return;
  JSValue pending = JS_GetException(ctx);
  set_state(s, obj, slot.id, JS_STORAGE_LOADING);
  dbLoadCursor* cursor = dbs_load(s.db, slot.id);
  bool ok = cursor && fill(s, obj, cursor, is_plain_array(obj));
  JS_FreeValue(ctx, JS_GetException(ctx));
  if (!JS_IsNull(pending)) JS_Throw(ctx, pending);
  set_state(s, obj, slot.id, ok ? JS_STORAGE_LOADED : slot.state);
}

// The engine frees an object with a slot: forget it, nothing more (no script may run here).
void release_hook(JSRuntime*, JSStorageSlot* slot) {
  auto& s = *static_cast<storage*>(slot->owner);
  s.objects.erase(slot->id);
}

void write_array(storage& s, dbStoreBuffer* buffer, JSValueConst array) {
  int64_t length = 0;
  JS_GetLength64(s.ctx, array, &length);
  dbs_store_field(buffer, db_array, uint32_t(length));
  for (int64_t i = 0; i < length; ++i) {
    JSValue v = JS_GetPropertyUint32(s.ctx, array, uint32_t(i));
    store_script_value(s, buffer, v);
    JS_FreeValue(s.ctx, v);
  }
  JS_SetPropertyStr(s.ctx, array, "length", JS_NewInt32(s.ctx, 0));
}

void write_map(storage& s, dbStoreBuffer* buffer, JSValueConst obj) {
  JSPropertyEnum* names = nullptr;
  uint32_t count = 0;
  if (JS_GetOwnPropertyNames(s.ctx, &names, &count, obj, JS_GPN_STRING_MASK | JS_GPN_ENUM_ONLY) < 0) count = 0;
  dbs_store_field(buffer, db_map, count);
  for (uint32_t i = 0; i < count; ++i) {
    store_property_name(buffer, s.ctx, names[i].atom);
    JSValue v = JS_GetProperty(s.ctx, obj, names[i].atom);
    store_script_value(s, buffer, v);
    JS_FreeValue(s.ctx, v);
    JS_SetProperty(s.ctx, obj, names[i].atom, JS_UNDEFINED);
  }
  for (uint32_t i = 0; i < count; ++i) JS_FreeAtom(s.ctx, names[i].atom);
  js_free(s.ctx, names);
}

}  // namespace

const JSStorageHooks storage_hooks = {load_hook, release_hook};

JSValue adopt(storage& s, JSValue obj, uint32_t id, JSStorageState state) {
  if (JS_IsException(obj)) return obj;
  if (!set_state(s, obj, id, state)) {
    JS_FreeValue(s.ctx, obj);
    return JS_ThrowOutOfMemory(s.ctx);
  }
  s.objects[id] = obj;
  return obj;
}

JSValue mapped_object(storage& s, uint32_t id) {
  auto found = s.objects.find(id);
  return found == s.objects.end() ? JS_UNDEFINED : JS_DupValue(s.ctx, found->second);
}

bool is_plain_object(JSValueConst v) { return JS_IsObject(v) && JS_GetClassID(v) == object_class_id; }
bool is_plain_array(JSValueConst v) { return JS_IsObject(v) && JS_GetClassID(v) == array_class_id; }

slot_state get_storage_slot(JSValueConst obj) {
  const JSStorageSlot* slot = JS_GetStorageSlot(obj);
  if (!slot || !(is_plain_object(obj) || is_plain_array(obj) || is_index_object(obj))) return {};
  return {JSStorageState(slot->state), static_cast<storage*>(slot->owner), slot->id};
}

JSValue object_for(storage& s, uint32_t id, bool array) {
  JSValue mapped = mapped_object(s, id);
  return JS_IsUndefined(mapped) ? new_unloaded(s, id, array) : mapped;
}

bool stored_as_array(storage& s, uint32_t id) {
  dbLoadCursor* cursor = dbs_load(s.db, id);
  bool array = cursor && cursor->cls->name.empty();
  if (cursor) dbs_release_load(cursor);
  return array;
}

uint32_t persist(storage& s, JSValueConst obj) {
  slot_state slot = get_storage_slot(obj);
  if (slot.owner == &s) return slot.id;
  if (slot.owner) {
    // Moving from another storage's graph: written there and filled again from there, so that
    // it brings its data along, then forgotten there.
    storage& other = *slot.owner;
    if (slot.state == JS_STORAGE_MODIFIED) write_object(other, obj);
    if (get_storage_slot(obj).state == JS_STORAGE_UNLOADED) load_hook(other.ctx, obj);
    other.objects.erase(slot.id);
    JS_SetStorageSlot(s.ctx, obj, nullptr, 0, JS_STORAGE_NONE);
  }
  uint32_t id = dbs_allocate_id(s.db);
  if (!id || !set_state(s, obj, id, JS_STORAGE_MODIFIED)) return 0;
  s.objects[id] = obj;
  return id;
}

void write_object(storage& s, JSValueConst obj) {
  slot_state slot = get_storage_slot(obj);
  if (slot.owner != &s || slot.state != JS_STORAGE_MODIFIED || !s.db) return;
  if (is_index_object(obj)) {
    // The index header is the object: there is nothing to write.
    set_state(s, obj, slot.id, JS_STORAGE_LOADED);
    return;
  }
  // Held across the write: unloading drops the reference the modified object holds.
  JSValue held = JS_DupValue(s.ctx, obj);
  bool array = is_plain_array(obj);
  std::string class_name = array ? "" : class_name_of(s.ctx, obj);
  dbStoreBuffer* buffer = dbs_begin_store(s.db, slot.id, class_name.c_str());
  if (buffer) {
    if (array)
      write_array(s, buffer, obj);
    else
      write_map(s, buffer, obj);
    dbs_end_store(buffer);
  }
  JS_FreeValue(s.ctx, JS_GetException(s.ctx));
  set_state(s, obj, slot.id, JS_STORAGE_UNLOADED);
  JS_FreeValue(s.ctx, held);
}

void write_all(storage& s) {
  for (;;) {
    // Writing persists new objects and can free others: collect first, then write.
    std::vector<JSValue> modified;
    for (auto& [id, obj] : s.objects)
      if (get_storage_slot(obj).state == JS_STORAGE_MODIFIED) modified.push_back(JS_DupValue(s.ctx, obj));
    if (modified.empty()) return;
    for (JSValue obj : modified) {
      write_object(s, obj);
      JS_FreeValue(s.ctx, obj);
    }
  }
}

namespace {
thread_local storage* open_storages = nullptr;

void leave_open_storages(storage& s) {
  if (s.previous_open) s.previous_open->next_open = s.next_open;
  else if (open_storages == &s) open_storages = s.next_open;
  if (s.next_open) s.next_open->previous_open = s.previous_open;
  s.next_open = s.previous_open = nullptr;
}
}  // namespace

void add_open_storage(storage* s) {
  s->next_open = open_storages;
  if (open_storages) open_storages->previous_open = s;
  open_storages = s;
}

bool close_storage(storage& s) {
  if (!s.db) return false;
  write_all(s);
  // The objects stay alive as ordinary objects.
  std::vector<JSValue> mapped;
  for (auto& [id, obj] : s.objects) mapped.push_back(JS_DupValue(s.ctx, obj));
  for (JSValue obj : mapped) {
    JS_SetStorageSlot(s.ctx, obj, nullptr, 0, JS_STORAGE_NONE);
    JS_FreeValue(s.ctx, obj);
  }
  s.objects.clear();
  JS_FreeValue(s.ctx, s.root);
  JS_FreeValue(s.ctx, s.classes);
  s.root = JS_NULL;
  s.classes = JS_UNDEFINED;
  bool committed = dbs_commit(s.db);
  bool closed = dbs_close(s.db);
  s.db = nullptr;
  leave_open_storages(s);
  return committed && closed;
}

void close_storages_of(JSContext* ctx) {
  std::vector<storage*> of_context;
  for (storage* s = open_storages; s; s = s->next_open)
    if (s->ctx == ctx) of_context.push_back(s);
  for (storage* s : of_context) close_storage(*s);
}

}  // namespace db::script
