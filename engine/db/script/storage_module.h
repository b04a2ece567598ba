// The native module "@storage": its export open(path, readWrite) opens a database file as a
// Storage object, whose root graph of plain objects, arrays and values persists in the file.
#pragma once

#include "quickjs.h"

namespace db::script {

// Registers the module in a new context; documents of remote origin get none.
void register_storage_module(JSContext* ctx);

}  // namespace db::script
