// The per-thread script runtime: one QuickJS runtime that every script context of the thread
// shares, with the binding atoms, the runtime globals that new contexts copy, the thread-wide
// shared object and a cache of atoms made from native names.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/containers/dictionary.h"
#include "tool/containers/hash_table.h"
#include "tool/text/string.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/binding_atoms.h"
#include "xdomjs/runtime/deferred_releases.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/rejection_tracker.h"

struct JSContext;
struct JSRuntime;

namespace qjs {

class runtime {
public:
  // The calling thread's record, built (with its engine) on first use.
  static runtime& current();
  // The calling thread's engine, null when the thread has none; never builds one.
  static JSRuntime* engine_of_thread();
  // The record of an engine, from any thread: null when it is not one of ours.
  static runtime* of(JSRuntime* rt);

  // Creates the engine when there is none: hooks, stack limit, binding atoms. Throws
  // std::runtime_error "qjs: Cannot create runtime" when the engine cannot be made.
  void init();
  // Drops one holder; the last one (or a release finding none) tears the engine down, or, while
  // a script of the thread runs, has the loop's idle turn do so once it returned: the engine
  // outlives every frame that uses it.
  void release();
  // Adds a holder: a script-enabled view or the started application. A teardown put off
  // meanwhile is called off.
  void add_holder() {
    ++start_count;
    teardown_put_off_ = false;
  }
  // Whether a script of the thread's engine is running: a frame of one on the thread's stack,
  // as when a host's callback was reached from a script.
  static bool script_running();
  // The loop's idle turn: the teardown put off while a script ran, once none runs.
  void tear_down_if_put_off();

  // The atom's text as UTF-8: "<null>" for 0, the decimal number of an integer atom.
  tool::string atom_name(uint32_t atom) const;
  // The string atom of a narrow name in the calling thread's runtime, made once and cached.
  static uint64_t intern(const char* name);
  // The string atom of a tag's name, by the tag's id (an unknown id: the first row's), made
  // once: reading an element's tag copies nothing.
  uint32_t tag_name_atom(int32_t tag_id);
  // The tag a string names when it is the very string of the tag's name atom, as a tag name
  // written in a script is: making an element of it then reads no text. False when unknown.
  bool tag_of_name_string(const void* string, uint32_t& tag) const;
  // Remembers the string for its tag when it is the string of the tag's name atom, which the
  // runtime holds until its teardown: so no other string can take its address meanwhile.
  void know_tag_name_string(JSContext* ctx, const void* string, uint32_t tag);
  // A runtime global: every context made later on this thread gets it as a global variable.
  bool set_global(const char* name, const tool::value& value);

  int32_t start_count = 0;
  JSRuntime* engine = nullptr;
  uint32_t atoms[binding_atom_count] = {};
  // Keys are atom ids.
  tool::dictionary<uint64_t, tool::value> globals;
  hvalue shared_object;
  tool::hash_table<tool::string, uint32_t> atom_cache{32};
  // By tag id; 0 where none is made yet.
  tool::array<uint32_t> tag_atoms;
  // Values of holders that ended on other threads; the idle pump, context releases and the
  // teardown free them here.
  deferred_releases released_elsewhere;
  // Rejections without a handler, reported once the job queue has drained.
  rejection_tracker rejections;

  runtime() = default;
  runtime(const runtime&) = delete;
  runtime& operator=(const runtime&) = delete;
  ~runtime();

private:
  uint32_t cached_atom(const char* name);
  uint32_t new_name_atom(const tool::string& name);
  void create_binding_atoms();
  void tear_down();

  bool teardown_put_off_ = false;
  struct tag_name_string {
    const void* string = nullptr;
    uint32_t tag = 0;
  };
  tag_name_string tag_name_strings_[8];
  size_t next_tag_name_string_ = 0;
};

}  // namespace qjs
