// The "fs" export of "@sys": the file-system functions in their promise and synchronous forms,
// the "sync" object of the synchronous ones by their plain names, the constants, and the File
// and Dir classes behind them, and "watch" with its WatchFS class.
#pragma once

#include "quickjs.h"

namespace qjs::uv {

// Makes the "fs" object (and the File, Dir and WatchFS prototypes) in the context and sets the export;
// 0, or -1 with an exception pending.
int init_fs(JSContext* ctx, JSModuleDef* m);

}  // namespace qjs::uv
