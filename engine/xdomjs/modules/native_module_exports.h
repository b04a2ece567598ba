// Native modules whose export list is a start-up table of function-list entries: the module is
// declared with the entries' names (and "default" when it has one), and its initialiser sets
// them. The engine's export list takes functions, strings and numbers only, so an accessor
// entry exports the value its getter gives at instantiation, and "default" is a plain object
// carrying the entries themselves, accessors included, read again at every access.
#pragma once

#include <span>

#include "quickjs.h"
#include "tool/startup.h"

namespace qjs {

using export_entries = std::span<const JSCFunctionListEntry>;

// Declares the C module; false when the engine could not.
bool declare_native_module(JSContext* ctx, const char* name, JSModuleInitFunc* init, export_entries entries,
                           bool with_default);
// The initialiser's work: each entry's export, then "default" when asked; -1 on an exception.
int set_native_module_exports(JSContext* ctx, JSModuleDef* m, export_entries entries, bool with_default);

// The module named over the table that Table's constructor fills (its member "entries"), which
// the start-up registration builds and releases; a context declares the module while it is built.
template <class Table, const char* name, bool with_default>
class native_module {
public:
  static void build() { table_.build(); }
  static void release() { table_.release(); }
  static void declare(JSContext* ctx) {
    if (table_.is_built()) declare_native_module(ctx, name, init, table_.get().entries, with_default);
  }

private:
  static int init(JSContext* ctx, JSModuleDef* m) {
    return set_native_module_exports(ctx, m, table_.get().entries, with_default);
  }
  static constinit inline tool::startup::slot<Table> table_;
};

}  // namespace qjs
