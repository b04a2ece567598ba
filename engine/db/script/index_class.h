// The storage's "Index" objects, which stand for B-tree indexes of the database, and their
// iterators ("Storage.IndexIterator").
#pragma once

#include "db/script/storage_record.h"

namespace db::script {

void register_index_classes(JSContext* ctx);
bool is_index_object(JSValueConst v);
// The Index object mapped to an index header's id, or a new one (a new reference).
JSValue index_object_for(storage& s, uint32_t id);
// Storage.createIndex(type, unique).
JSValue create_index(JSContext* ctx, storage& s, int argc, JSValueConst* argv);

}  // namespace db::script
