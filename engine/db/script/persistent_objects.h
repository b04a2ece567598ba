// Persistent script objects: plain objects and arrays that stand for database objects. One
// read from the database starts unloaded and fills on its first touch (the engine's read and
// write hooks call load); a change marks it modified; modified objects are written on commit,
// on close and when they become the root; a written object is emptied and unloaded again.
#pragma once

#include "db/script/storage_record.h"

namespace db::script {

struct slot_state {
  JSStorageState state = JS_STORAGE_NONE;
  storage* owner = nullptr;
  uint32_t id = 0;
};

// Learns the class ids of plain objects and arrays, once per process.
void learn_object_classes(JSContext* ctx);

// The slot of a plain object or array; state 0 for other values and objects without one.
slot_state get_storage_slot(JSValueConst obj);
bool is_plain_object(JSValueConst v);
bool is_plain_array(JSValueConst v);

// Gives a new object (taken over, an exception passed on) a slot and maps it.
JSValue adopt(storage& s, JSValue obj, uint32_t id, JSStorageState state);
// The object mapped to an id (a new reference), undefined when none.
JSValue mapped_object(storage& s, uint32_t id);
// The object mapped to an id, or a new unloaded plain object or array for it (a new reference).
JSValue object_for(storage& s, uint32_t id, bool array);
// Whether the object of an id was stored as an array (a reference says so; the root does not).
bool stored_as_array(storage& s, uint32_t id);
// The object's id in this storage, giving it one (modified) when it has none; 0 on failure.
uint32_t persist(storage& s, JSValueConst obj);
// Writes a modified object and unloads it.
void write_object(storage& s, JSValueConst obj);
// Writes every modified object, including those that writing persists.
void write_all(storage& s);
// Writes, releases every slot, commits and closes; whether the commit and close worked.
bool close_storage(storage& s);

// Storages of a context are closed when the context goes.
void add_open_storage(storage* s);
void close_storages_of(JSContext* ctx);

extern const JSStorageHooks storage_hooks;

}  // namespace db::script
