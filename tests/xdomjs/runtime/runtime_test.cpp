// The per-thread runtime: first use, holders, teardown and a fresh engine after it, atoms,
// runtime globals, the stack limit, and held values and their type names.
#include "xdomjs/runtime/runtime.h"

#include <gtest/gtest.h>

#include <string>

#include "api/atom_intern.h"
#include "quickjs.h"
#include "support/small_stack.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/on_fresh_thread.h"

namespace {

using qjs::runtime;

JSValue eval(JSContext* ctx, const char* text) { return JS_Eval(ctx, text, strlen(text), "test.js", JS_EVAL_TYPE_GLOBAL); }

TEST(Runtime, FirstUseMakesTheEngineAndItsBindingAtoms) {
  on_fresh_thread([] {
    EXPECT_EQ(runtime::engine_of_thread(), nullptr);
    runtime& r = runtime::current();
    ASSERT_NE(r.engine, nullptr);
    EXPECT_EQ(runtime::engine_of_thread(), r.engine);
    EXPECT_EQ(std::string(r.atom_name(r.atoms[qjs::atom_handle_event]).c_str()), "handleEvent");
    EXPECT_EQ(std::string(r.atom_name(r.atoms[qjs::atom_doc_type]).c_str()), "doc-type");
    EXPECT_EQ(std::string(r.atom_name(r.atoms[qjs::atom_symbol_kids]).c_str()), "Symbol.kids");
    EXPECT_EQ(std::string(r.atom_name(0).c_str()), "<null>");
    EXPECT_EQ(std::string(r.atom_name((1u << 31) | 42).c_str()), "42");
  });
}

TEST(Runtime, BindingSymbolsAreUniqueSymbolsNotStrings) {
  on_fresh_thread([] {
    runtime& r = runtime::current();
    JSContext* ctx = JS_NewContext(r.engine);
    JSValue symbol = JS_AtomToValue(ctx, r.atoms[qjs::atom_symbol_props]);
    EXPECT_TRUE(JS_IsSymbol(symbol));
    JSValue string = JS_AtomToValue(ctx, r.atoms[qjs::atom_length]);
    EXPECT_TRUE(JS_IsString(string));
    JS_FreeValue(ctx, symbol);
    JS_FreeValue(ctx, string);
    JS_FreeContext(ctx);
  });
}

TEST(Runtime, InternAnswersOneAtomPerNameThroughTheEngineInterface) {
  on_fresh_thread([] {
    uint64_t a = runtime::intern("velkoMember");
    EXPECT_NE(a, 0u);
    EXPECT_EQ(runtime::intern("velkoMember"), a);
    EXPECT_EQ(engine_api::atom_intern("velkoMember"), a);
    EXPECT_NE(runtime::intern("otherMember"), a);
    EXPECT_EQ(std::string(runtime::current().atom_name(uint32_t(a)).c_str()), "velkoMember");
  });
}

TEST(Runtime, TheLastHolderTearsDownAndTheNextInitStartsAfresh) {
  on_fresh_thread([] {
    runtime& r = runtime::current();
    r.add_holder();
    r.add_holder();
    r.set_global("answer", tool::value::make_int(42));
    JSContext* ctx = JS_NewContext(r.engine);
    r.shared_object = qjs::hvalue::adopt(JS_NewObject(ctx));
    JS_FreeContext(ctx);
    r.release();
    ASSERT_NE(r.engine, nullptr) << "one holder is left";
    EXPECT_EQ(r.globals.size(), 1u);
    r.release();
    EXPECT_EQ(r.engine, nullptr);
    EXPECT_EQ(runtime::engine_of_thread(), nullptr);
    EXPECT_EQ(r.globals.size(), 0u);
    EXPECT_TRUE(r.shared_object.is_empty());
    r.release();  // nothing left to release
    r.init();
    ASSERT_NE(r.engine, nullptr);
    EXPECT_EQ(r.globals.size(), 0u);
    EXPECT_EQ(std::string(r.atom_name(r.atoms[qjs::atom_render]).c_str()), "render");
  });
}

// A standalone script's context, made after the last holder tore the engine down, makes the
// engine again rather than a context of none.
TEST(Runtime, AContextMadeAfterTheTeardownMakesTheEngineAgain) {
  on_fresh_thread([] {
    runtime& r = runtime::current();
    r.add_holder();
    r.release();
    ASSERT_EQ(r.engine, nullptr);
    tool::handle<qjs::bootstrap_context> c(new qjs::bootstrap_context(nullptr));
    ASSERT_NE(r.engine, nullptr);
    JSValue v = eval(c->engine_context(), "6 * 7");
    int32_t answer = 0;
    JS_ToInt32(c->engine_context(), &answer, v);
    JS_FreeValue(c->engine_context(), v);
    EXPECT_EQ(answer, 42);
    c->release_script_state();
  });
}

// The last holder let go from a native function that a script called: the script goes on with
// its engine, which the loop's idle turn tears down once no script runs; a holder added before
// that keeps it.
TEST(Runtime, TheLastReleaseWhileAScriptRunsWaitsForTheLoop) {
  on_fresh_thread([] {
    runtime& r = runtime::current();
    // A context whose letGo() drops the last holder and answers whether a script ran then.
    auto context_letting_go = [&r] {
      JSContext* ctx = JS_NewContext(r.engine);
      auto let_go = [](JSContext* c, JSValueConst, int, JSValueConst*) -> JSValue {
        bool running = runtime::script_running();
        runtime::current().release();
        return JS_NewBool(c, running);
      };
      JSValue global = JS_GetGlobalObject(ctx);
      JS_SetPropertyStr(ctx, global, "letGo", JS_NewCFunction(ctx, let_go, "letGo", 0));
      JS_FreeValue(ctx, global);
      return ctx;
    };
    const char* script = "const seen = letGo(); [1, 2, 3].map((n) => ({n})).length + (seen ? 10 : 0)";
    for (bool held_again : {false, true}) {
      SCOPED_TRACE(held_again ? "a holder comes meanwhile" : "none comes");
      r.init();
      r.add_holder();
      JSContext* ctx = context_letting_go();
      EXPECT_FALSE(runtime::script_running());
      JSValue after = eval(ctx, script);
      EXPECT_EQ(JS_VALUE_GET_INT(after), 13) << "the script saw itself running and went on";
      ASSERT_NE(r.engine, nullptr) << "not under the script's frames";
      if (held_again) r.add_holder();
      JS_FreeContext(ctx);
      r.tear_down_if_put_off();  // the loop's idle turn
      EXPECT_EQ(r.engine == nullptr, !held_again);
      if (held_again) r.release();
      EXPECT_EQ(r.engine, nullptr);
    }
  });
}

TEST(Runtime, HeldValuesStayUsableWhileAHolderKeepsTheEngine) {
  on_fresh_thread([] {
    runtime& r = runtime::current();
    r.add_holder();
    r.add_holder();
    JSContext* ctx = JS_NewContext(r.engine);
    qjs::hvalue held = qjs::hvalue::adopt(eval(ctx, "globalThis.kept = { n: 7 }; kept"));
    qjs::hvalue copy = held;
    EXPECT_TRUE(copy.same(held));
    JS_FreeValue(ctx, eval(ctx, "delete globalThis.kept"));
    r.release();  // collects: only the holders keep the object now
    JSValue n = JS_GetPropertyStr(ctx, copy.get(), "n");
    EXPECT_EQ(JS_VALUE_GET_INT(n), 7);
    held.clear();
    copy.clear();
    JS_FreeContext(ctx);
    r.release();
    EXPECT_EQ(r.engine, nullptr);
  });
}

// How deep a script recursed before the engine refused to go deeper, and what it threw, on a
// fresh thread whose stack is `stack` bytes long.
struct recursion_end {
  int depth = 0;
  std::string error;
};

recursion_end recurse_until_refused(size_t stack) {
  recursion_end end;
  test_support::run_on_small_stack(
      [&end] {
        JSContext* ctx = JS_NewContext(runtime::current().engine);
        JS_FreeValue(ctx, eval(ctx, "var depth = 0, error = ''; function down() { ++depth; down(); }"
                                    "try { down(); } catch (e) { error = String(e); }"));
        JSValue depth = eval(ctx, "depth"), error = eval(ctx, "error");
        end.depth = JS_VALUE_GET_INT(depth);
        const char* text = JS_ToCString(ctx, error);
        end.error = text ? text : "";
        JS_FreeCString(ctx, text);
        JS_FreeValue(ctx, error);
        JS_FreeContext(ctx);
      },
      stack);
  return end;
}

TEST(Runtime, ScriptsRecurseAsDeepAsTheThreadsStackAllowsThenThrow) {
  // What a level costs depends on the build; a limit taken from the thread's own stack lets a
  // stack four times as large hold nearly four times the levels (a fixed budget, such as the
  // engine's default of 256 KB, would give both the same), and ends each in the script's error.
  recursion_end small = recurse_until_refused(2 << 20), large = recurse_until_refused(8 << 20);
  EXPECT_EQ(small.error, "InternalError: stack overflow");
  EXPECT_EQ(large.error, "InternalError: stack overflow");
  EXPECT_GT(small.depth, 10);
  EXPECT_GT(large.depth, 3 * small.depth) << "2 MB: " << small.depth << " levels, 8 MB: " << large.depth;
}

// Native frames of about 16 KB each below the caller, as nested modal loops leave them.
template <class F>
void at_native_depth(int frames, F&& body) {
  volatile char pad[16384];
  pad[0] = char(frames);
  if (frames > 0)
    at_native_depth(frames - 1, body);
  else
    body();
  pad[1] = pad[0];
}

TEST(Runtime, ScriptsRunFarBelowTheFrameThatMadeTheRuntime) {
  on_fresh_thread([] {
    JSContext* ctx = JS_NewContext(runtime::current().engine);
    // A megabyte below: a limit measured from where the runtime was made (the engine's
    // default keeps 256 KB) would refuse even the first call.
    at_native_depth(64, [ctx] {
      JSValue deep = eval(ctx, "function down(n) { return n ? down(n - 1) + 1 : 0; } down(20)");
      EXPECT_EQ(JS_VALUE_GET_TAG(deep), JS_TAG_INT);
      EXPECT_EQ(JS_VALUE_GET_INT(deep), 20);
    });
    JS_FreeContext(ctx);
  });
}

TEST(Runtime, TypeNamesOfHeldValues) {
  on_fresh_thread([] {
    JSContext* ctx = JS_NewContext(runtime::current().engine);
    struct type_case {
      const char* source;
      const char* name;
    };
    const type_case cases[] = {
        {"1", "integer"},     {"1.5", "float"},      {"'s'", "string"},        {"Symbol()", "symbol"},
        {"10n", "big int"},   {"true", "bool"},      {"null", "null"},         {"undefined", "undefined"},
        {"[]", "Array"},      {"new Date", "Date"},  {"(function(){})", "Function"},
    };
    for (const type_case& c : cases) {
      qjs::hvalue v = qjs::hvalue::adopt(eval(ctx, c.source));
      EXPECT_EQ(std::string(qjs::js_type_name(ctx, v).c_str()), c.name) << c.source;
    }
    EXPECT_EQ(std::string(qjs::js_type_name(ctx, qjs::hvalue()).c_str()), "void");
    EXPECT_TRUE(JS_IsUndefined(qjs::hvalue().get())) << "the empty holder is undefined to scripts";
    JS_FreeContext(ctx);
  });
}

TEST(Runtime, HeldAtomsCountOnlyAtomsOutsideTheEnginesOwn) {
  on_fresh_thread([] {
    runtime& r = runtime::current();
    EXPECT_TRUE(qjs::hatom::is_builtin(r.atoms[qjs::atom_length]));
    uint32_t own = JS_NewAtomRT(r.engine, "velkoHeldAtom", false);
    EXPECT_FALSE(qjs::hatom::is_builtin(own));
    {
      qjs::hatom held = qjs::hatom::adopt(own);
      qjs::hatom copy;
      copy = held;
      EXPECT_EQ(copy.id(), own);
    }
    // Both references are gone: the atom was freed, and the same name makes a new atom.
    char buf[64];
    uint32_t again = JS_NewAtomRT(r.engine, "velkoHeldAtom", false);
    EXPECT_STREQ(JS_AtomNameRT(r.engine, buf, sizeof buf, again), "velkoHeldAtom");
    JS_FreeAtomRT(r.engine, again);
  });
}

TEST(Runtime, AHeldValueNeverCountsBelowZero) {
  on_fresh_thread([] {
    runtime& r = runtime::current();
    JSContext* ctx = JS_NewContext(r.engine);
    JSValue obj = JS_NewObject(ctx);
    auto* header = static_cast<JSRefCountHeader*>(JS_VALUE_GET_PTR(obj));
    {
      qjs::hvalue held(obj);
      ASSERT_EQ(header->ref_count, 2);
      // A block whose count reached zero is the engine's to free: the holder leaves it alone.
      header->ref_count = 0;
    }
    EXPECT_EQ(header->ref_count, 0) << "no decrement below zero, no second free";
    header->ref_count = 1;
    JS_FreeValue(ctx, obj);
    JS_FreeContext(ctx);
  });
}

}  // namespace
