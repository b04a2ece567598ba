// The native record of an open "Storage" object: its database, the script context it runs in,
// and the script objects that currently represent database objects, by id. The record starts
// with the script engine's storage hooks, so that the slots of its objects lead back to it.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "db/storage.h"
#include "quickjs.h"

namespace db::script {

struct storage : JSStorageOwner {
  dbStore* db = nullptr;
  // The context is not held: it closes its open storages as it goes (close_storages_of).
  JSContext* ctx = nullptr;
  // Without references: an object leaves the map when the engine frees it. Modified objects
  // hold themselves until they are written.
  std::unordered_map<uint32_t, JSValue> objects;
  // Class name to prototype, made on the first registerClass; undefined before.
  JSValue classes = JS_UNDEFINED;
  JSValue root = JS_NULL;
  // The thread's open storages, linked through their records: a plain pointer needs no
  // destructor, so the list is still there when the thread's runtime finalizes storages last.
  storage* next_open = nullptr;
  storage* previous_open = nullptr;
};

}  // namespace db::script
