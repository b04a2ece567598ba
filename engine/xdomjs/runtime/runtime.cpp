// The thread's runtime record: engine creation with its hooks and atoms, holders, teardown.
#include "xdomjs/runtime/runtime.h"

#include <cstdint>
#include <iterator>
#include <cstdio>
#include <stdexcept>

#include "api/atom_intern.h"
#include "html/markup/tags.h"
#include "quickjs.h"
#include "tool/memory.h"
#include "tool/os/stack_room.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/jsx_hooks.h"
#include "xdomjs/runtime/module_loader.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/unit_literals.h"
#include "xdomjs/values/value_classes.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// The engine of the thread, mirrored outside the record so that holders destroyed during the
// record's own destruction find it without touching the record.
thread_local JSRuntime* thread_engine = nullptr;
thread_local bool record_built = false;

// The engine checks its stack against a limit set from the thread's real stack, whatever the
// depth at which the runtime was made (nested modal loops run scripts far deeper): a quarter of
// what lies below the current frame is kept for native code between the engine's checks.
void set_stack_limit(JSRuntime* rt) {
  JS_UpdateStackTop(rt);
  size_t below = tool::stack_left();
  if (below == 0 || below == SIZE_MAX) return;
  JS_SetMaxStackSize(rt, below - below / 4);
}

// Every wrapper of a node is an object record, made as a walk or a loop first meets the node:
// the records come from the thread's small-block cache, as the nodes themselves do.
const JSObjectRecordFunctions object_records = {
    [](size_t size) { return tool::memory::allocate(size); },
    [](void* record, size_t size) { tool::memory::free(record, size); },
};

void track_rejection(JSContext* ctx, JSValueConst promise, JSValueConst reason, JS_BOOL is_handled, void* record) {
  static_cast<runtime*>(record)->rejections.track(ctx, promise, reason, is_handled);
}

}  // namespace

runtime& runtime::current() {
  thread_local runtime record;
  if (!record_built) {
    record_built = true;
    record.init();
  }
  return record;
}

JSRuntime* runtime::engine_of_thread() { return thread_engine; }

runtime* runtime::of(JSRuntime* rt) { return rt ? static_cast<runtime*>(JS_GetRuntimeOpaque(rt)) : nullptr; }

void runtime::init() {
  if (engine) return;
  engine = JS_NewRuntime();
  if (!engine) throw std::runtime_error("qjs: Cannot create runtime");
  thread_engine = engine;
  JS_SetObjectRecordFunctions(engine, &object_records);
  JS_SetRuntimeOpaque(engine, this);
  JS_SetModuleLoaderFunc(engine, resolve_module_name, load_module, nullptr);
  JS_SetHostPromiseRejectionTracker(engine, track_rejection, this);
  JS_SetUnitLiteralHook(engine, unit_literal_hook);
  install_jsx_hooks(engine);
  set_stack_limit(engine);
  register_value_classes(engine);
  register_dom_classes(engine);
  install_node_links();
  create_binding_atoms();
  engine_api::set_atom_intern(&runtime::intern);
}

void runtime::create_binding_atoms() {
  for (size_t i = 0; i < binding_atom_count; ++i) {
    const char* name = binding_atom_names[i];
    bool symbol = tool::chars(name).starts_with(tool::chars("Symbol."));
    atoms[i] = JS_NewAtomRT(engine, name, symbol);
  }
}

void runtime::release() {
  if (!engine) return;
  int32_t was = start_count;
  if (start_count > 0) --start_count;
  if (was > 1) {
    JS_RunGC(engine);
    return;
  }
  teardown_put_off_ = script_running();
  if (!teardown_put_off_) tear_down();
}

bool runtime::script_running() {
  if (!thread_engine) return false;
  // The engine tells of its frames through a context; any of its contexts would do.
  JSContext* probe = JS_NewContextRaw(thread_engine);
  if (!probe) return true;
  const void* code = nullptr;
  uint32_t position = 0;
  bool running = JS_GetCallerPosition(probe, &code, &position);
  JS_FreeContext(probe);
  return running;
}

void runtime::tear_down_if_put_off() {
  if (!teardown_put_off_ || !engine || start_count > 0 || script_running()) return;
  teardown_put_off_ = false;
  tear_down();
}

// Collections until one frees nothing: a finalizer that lets a native node go may free script
// objects while a collection removes cycles, and the engine leaves those for the next one.
static void collect_until_settled(JSRuntime* rt) {
  for (int64_t before = -1;;) {
    JS_RunGC(rt);
    JSMemoryUsage usage;
    JS_ComputeMemoryUsage(rt, &usage);
    if (usage.obj_count == before) return;
    before = usage.obj_count;
  }
}

void runtime::tear_down() {
  released_elsewhere.run();
  rejections.clear();
  globals.clear();
  shared_object.clear();
  for (uint32_t& atom : atoms) {
    if (!hatom::is_builtin(atom)) JS_FreeAtomRT(engine, atom);
    atom = 0;
  }
  for (uint32_t atom : atom_cache.values())
    if (!hatom::is_builtin(atom)) JS_FreeAtomRT(engine, atom);
  atom_cache.clear();
  for (uint32_t atom : tag_atoms)
    if (atom && !hatom::is_builtin(atom)) JS_FreeAtomRT(engine, atom);
  tag_atoms.clear();
  for (tag_name_string& known : tag_name_strings_) known = {};
  collect_until_settled(engine);
  JS_FreeRuntime(engine);
  engine = nullptr;
  thread_engine = nullptr;
}

runtime::~runtime() {
  if (engine) tear_down();
}

tool::string runtime::atom_name(uint32_t atom) const {
  if (atom == 0) return tool::string("<null>");
  if (atom & (1u << 31)) return tool::string(std::to_string(atom & ~(1u << 31)).c_str());
  if (!engine) return tool::string();
  char buf[64];
  return tool::string(JS_AtomNameRT(engine, buf, sizeof buf, atom));
}

uint32_t runtime::cached_atom(const char* name) {
  tool::string key(name);
  uint32_t atom = 0;
  if (atom_cache.find(key, atom)) return atom;
  atom = new_name_atom(key);
  if (atom) atom_cache(key) = atom;
  return atom;
}

uint32_t runtime::new_name_atom(const tool::string& name) {
  bool ascii = true;
  for (char c : name.to_slice()) ascii = ascii && uint8_t(c) < 0x80;
  if (ascii) return JS_NewAtomRT(engine, name.c_str(), false);
  // The runtime's own atom maker reads bytes as Latin-1; a name beyond ASCII is decoded from
  // UTF-8 as the script parser decodes names, which needs a context.
  JSContext* ctx = JS_NewContextRaw(engine);
  if (!ctx) return 0;
  JSAtom atom = JS_NewAtomLen(ctx, name.c_str(), name.length());
  if (atom == JS_ATOM_NULL) JS_FreeValue(ctx, JS_GetException(ctx));
  JS_FreeContext(ctx);
  return atom;
}

uint64_t runtime::intern(const char* name) {
  runtime& r = current();
  return r.engine && name ? r.cached_atom(name) : 0;
}

uint32_t runtime::tag_name_atom(int32_t tag_id) {
  if (tag_id >= 0 && size_t(tag_id) < tag_atoms.length() && tag_atoms[size_t(tag_id)]) return tag_atoms[size_t(tag_id)];
  int32_t row = tag_id;
  tool::string name = html::tag_name_of(row);
  if (row != tag_id) return tag_name_atom(row);
  uint32_t atom = new_name_atom(name);
  if (!atom) return 0;
  if (size_t(tag_id) >= tag_atoms.length()) tag_atoms.resize(size_t(tag_id) + 1);
  tag_atoms[size_t(tag_id)] = atom;
  return atom;
}

bool runtime::tag_of_name_string(const void* string, uint32_t& tag) const {
  for (const tag_name_string& known : tag_name_strings_)
    if (known.string == string) {
      tag = known.tag;
      return true;
    }
  return false;
}

void runtime::know_tag_name_string(JSContext* ctx, const void* string, uint32_t tag) {
  uint32_t atom = tag ? tag_name_atom(int32_t(tag)) : 0;
  if (!atom) return;
  JSValue name = JS_AtomToString(ctx, atom);
  bool same = JS_VALUE_GET_PTR(name) == string;
  JS_FreeValue(ctx, name);
  if (!same) return;
  tag_name_strings_[next_tag_name_string_] = {string, tag};
  next_tag_name_string_ = (next_tag_name_string_ + 1) % std::size(tag_name_strings_);
}

bool runtime::set_global(const char* name, const tool::value& value) {
  uint64_t atom = intern(name);
  if (!atom) return false;
  globals.set(atom, value);
  return true;
}

}  // namespace qjs
