// The "@storage" module from scripts: values and graphs round-trip through the file, objects
// load on touch and are written when modified, classes come back by registration, and the
// storage refuses what it cannot keep.
#include <gtest/gtest.h>

#include <cstdio>

#include "api/engine_options.h"
#include "db/support/storage_script.h"
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/module_loader.h"
#include "platform/windows/application.h"

namespace {

using db_test::storage_script;
using engine_api::option::script_features;

// Holds one script context per test, so a `let` at the top level of one eval is still there in the
// next. Cases that reuse a name wrap their script in braces, since declaring it again in the same
// context would be a SyntaxError.
class StorageModule : public testing::Test {
 protected:
  void SetUp() override {
    // The option outlives the test, so its old value is kept for TearDown. Bit 0 is what lets a
    // script open a storage: OpenFailures clears it and the open throws.
    features_ = engine_api::get_engine_option(script_features);
    engine_api::store_engine_option(script_features, features_ | 1);
    mswin::application::instance();
  }
  void TearDown() override {
    // The context goes first, while the application it was made under still exists, and with it go
    // the storages a test left open. The file is removed last, as Windows normally refuses to
    // delete an open file.
    script_.reset();
    mswin::application::release_instance();
    engine_api::store_engine_option(script_features, features_);
    std::remove(path_.c_str());
  }
  storage_script& script() {
    if (!script_) script_ = std::make_unique<storage_script>(path_);
    return *script_;
  }
  std::string eval(const std::string& text) { return script().eval(text); }

  std::string path_ = db_test::fresh_database_path(testing::UnitTest::GetInstance()->current_test_info()->name());
  uint64_t features_ = 0;
  std::unique_ptr<storage_script> script_;
};

// Each value is stored as the root's field v, committed, and read back after a reopen.
TEST_F(StorageModule, ValuesRoundTrip) {
  struct round_trip {
    const char* value;
    const char* read_back;  // an expression over r, the value read back
  };
  // What has no stored form, such as undefined, a function, a symbol or a Map, reads back as null,
  // and inside an array it keeps its slot: [1, () => 0, 3] still has length 3. new Date(1000.75)
  // loses its fraction in the Date itself, before the storage sees it. Of the dates, 9e14 ms is
  // about 9e18 ticks of 100 ns and fits, while 8.64e15 ms, the last date JavaScript has, would
  // need 8.64e19.
  const round_trip cases[] = {
      {"42", "r === 42"},
      {"-2147483648", "r === -2147483648"},
      {"1.5", "r === 1.5"},
      {"2 ** 40", "r === 2 ** 40"},
      {"true", "r === true"},
      {"false", "r === false"},
      {"'text'", "r === 'text'"},
      {"'\\u00e9\\u4e2d\\ud83d\\ude00'", "r === '\\u00e9\\u4e2d\\ud83d\\ude00'"},
      {"''", "r === ''"},
      {"'\\u0000x'", "r === '\\u0000x'"},
      {"'\\u0001x'", "r === '\\u0001x'"},
      {"'\\u0002x'", "r === '\\u0002x'"},
      {"null", "r === null"},
      {"undefined", "r === null"},
      {"123456789012345n", "r === 123456789012345n"},
      {"-5n", "r === -5n"},
      {"new Date(Date.UTC(2024, 1, 29, 12, 30, 15, 250))", "r instanceof Date && r.getTime() === Date.UTC(2024, 1, 29, 12, 30, 15, 250)"},
      {"new Date(1000.75)", "r.getTime() === 1000"},
      {"new Uint8Array([1, 2, 255]).buffer", "r instanceof ArrayBuffer && new Uint8Array(r).join() === '1,2,255'"},
      {"[1, 'a', [2, 3], {b: 4}]", "r.length === 4 && r[0] === 1 && r[1] === 'a' && r[2].join() === '2,3' && r[3].b === 4"},
      {"{x: {y: {z: 'deep'}}}", "r.x.y.z === 'deep'"},
      {"function f() {}", "r === null"},
      {"Symbol('s')", "r === null"},
      {"new Map([[1, 2]])", "r === null"},
      {"[1, () => 0, 3]", "r.length === 3 && r[1] === null && r[2] === 3"},
      {"{'a\\u0000b': 1}", "Object.keys(r).join() === 'a\\u0000b' && r['a\\u0000b'] === 1"},
      // dates whose ticks since 1601 do not fit 64 bits have no conversion
      {"new Date(9e14)", "r.getTime() === 9e14"},
      {"new Date(8.64e15)", "r === null"},
      {"new Date(-8.64e15)", "r === null"},
  };
  for (const round_trip& c : cases) {
    SCOPED_TRACE(c.value);
    std::remove(path_.c_str());
    EXPECT_EQ(eval(std::string("{ let s = storage.open(path); s.root = {v: ") + c.value +
                   "}; String(s.commit() && s.close()) }"),
              "true");
    // A second open has to build the value from the file. The check runs before the close, because
    // objects not loaded by then read undefined after it.
    EXPECT_EQ(eval(std::string("{ let s = storage.open(path); let r = s.root.v; let ok = ") + c.read_back +
                   "; s.close(); String(ok) }"),
              "true");
  }
}

TEST_F(StorageModule, GraphsAndIdentity) {
  // One object under two fields and a root that holds itself: the write has to end on the cycle
  // and store `shared` once, or the reopened r.a and r.b would be two objects.
  eval("let s = storage.open(path); let shared = {n: 1}; let list = [1, 2];"
       "s.root = {a: shared, b: shared, list, self: null}; s.root.self = s.root;");
  EXPECT_EQ(eval("s.commit()"), "true");
  // The same list object while the script holds it, reloaded from the file.
  EXPECT_EQ(eval("String(s.root.list === list && s.root.list.join() === '1,2')"), "true");
  EXPECT_EQ(eval("s.close()"), "true");
  EXPECT_EQ(eval("s = storage.open(path); let r = s.root; String(r.a === r.b && r.a.n === 1 && r.self === r)"), "true");
  // A change made after a commit and not committed is kept by close.
  EXPECT_EQ(eval("r.a.n = 2; r.list.push(3); s.close(); s = storage.open(path);"
                 "String(s.root.b.n === 2 && s.root.list.join() === '1,2,3')"),
            "true");
  // After close, objects are ordinary; unloaded ones read undefined.
  EXPECT_EQ(eval("s.close(); s = storage.open(path); let kept = s.root; let child = kept.a; s.close(); kept.z = 1;"
                 "[kept.z, child.n, s.root].join()"),
            "1,,");
}

// The engine's fast array paths on a stored array that was not loaded yet: reads see the
// stored elements, changes reach the file.
TEST_F(StorageModule, FastArrayPathsLoadAndPersist) {
  struct array_case {
    const char* operation;  // over a, the stored array [1, 2, 3], unloaded
    const char* result;     // the operation's value, then the array in the file after close
  };
  // Each expected text is the operation's own value, a space, and the array after a reopen.
  // a.push(4) answers the new length, so "4 1,2,3,4"; `delete a[2]` answers true and leaves the
  // length at 3, so the join ends in a comma with nothing after it. Operations that only read
  // expect 1,2,3 unchanged in the file.
  const array_case cases[] = {
      {"a[0] = 9", "9 9,2,3"},
      {"a[3] = 4", "4 1,2,3,4"},
      {"a.push(4)", "4 1,2,3,4"},
      {"a.unshift(0)", "4 0,1,2,3"},
      {"a.length = 1", "1 1"},
      {"Object.defineProperty(a, 1, {value: 7}).length", "3 1,7,3"},
      {"delete a[2]", "true 1,2,"},
      {"a.pop()", "3 1,2"},
      {"a.reverse().join()", "3,2,1 3,2,1"},
      {"[...a].join()", "1,2,3 1,2,3"},
      {"Math.max.apply(null, a)", "3 1,2,3"},
      {"a.slice(1).join()", "2,3 1,2,3"},
      {"[0].concat(a).join()", "0,1,2,3 1,2,3"},
      {"Object.keys(a).join()", "0,1,2 1,2,3"},
      {"(() => { let k = ''; for (const i in a) k += i; return k; })()", "012 1,2,3"},
  };
  for (const array_case& c : cases) {
    SCOPED_TRACE(c.operation);
    std::remove(path_.c_str());
    eval("{ let s = storage.open(path); s.root = {a: [1, 2, 3]}; s.close(); }");
    // s.root.a only fetches the array; the operation under test is what must load the elements.
    // The file is then opened once more, so the joined text comes from what was written and not
    // from the object in memory.
    EXPECT_EQ(eval(std::string("{ let s = storage.open(path); let a = s.root.a; let r = String(") + c.operation +
                   "); s.close(); s = storage.open(path); r += ' ' + s.root.a.join(); s.close(); r }"),
              c.result);
  }
}

TEST_F(StorageModule, RegisteredClassesKeepTheirPrototypes) {
  eval("class Point { constructor(x) { this.x = x; } twice() { return this.x * 2; } }"
       "let s = storage.open(path); s.root = {p: new Point(4)}; s.close();");
  // Registered before the first touch of p, so that the object gets Point's prototype as it loads;
  // twice() then gives 4 * 2. The Point was stored without any registration.
  EXPECT_EQ(eval("s = storage.open(path); s.registerClass(Point); String(s.root.p instanceof Point && s.root.p.twice())"),
            "8");
  // A registration belongs to the open storage, not to the context: after a reopen without it the
  // same object is a plain one, with its field intact.
  EXPECT_EQ(eval("s.close(); s = storage.open(path); let p = s.root.p;"
                 "String(Object.getPrototypeOf(p) === Object.prototype && p.x === 4)"),
            "true");
  EXPECT_EQ(eval("s.registerClass(Date)"), "throws TypeError: reference to user defined class expected");
  EXPECT_EQ(eval("s.registerClass(() => 0)"), "throws TypeError: reference to user defined class expected");
  EXPECT_EQ(eval("String(s.registerClass(class Other {}))"), "undefined");
  eval("s.close()");
}

TEST_F(StorageModule, RootRules) {
  eval("let s = storage.open(path);");
  EXPECT_EQ(eval("String(s.root)"), "null");
  // A refused value throws at the assignment and not at the commit. null, unlike these, is
  // accepted below and clears the root.
  EXPECT_EQ(eval("s.root = 5"), "throws TypeError: root must be an object or array");
  EXPECT_EQ(eval("s.root = 'x'"), "throws TypeError: root must be an object or array");
  EXPECT_EQ(eval("s.root = [7]; s.close(); s = storage.open(path); String(Array.isArray(s.root) && s.root[0])"), "7");
  EXPECT_EQ(eval("s.root = null; s.close(); s = storage.open(path); String(s.root)"), "null");
  // The first close does the work; the second finds nothing open and answers undefined instead of
  // throwing, whereas commit on a closed storage throws.
  EXPECT_EQ(eval("s.close(); String(s.close())"), "undefined");
  EXPECT_EQ(eval("s.commit()"), "throws TypeError: storage is not open");
  EXPECT_EQ(eval("Object.prototype.toString.call(s)"), "[object Storage]");
}

TEST_F(StorageModule, ObjectsMoveBetweenStorages) {
  std::string other = db_test::fresh_database_path("ObjectsMoveBetweenStorages-other");
  // item is committed to a with v 1, then changed to 2 and moved by the assignment to b.root. a
  // must still get the 2, since its root goes on referring to the object, and the later 3 belongs
  // to b alone: hence 2,3 below, and two different objects.
  eval("let a = storage.open(path); let b = storage.open('" + other + "');"
       "let item = {v: 1}; a.root = {item}; a.commit(); item.v = 2; b.root = {item}; item.v = 3;");
  EXPECT_EQ(eval("String(a.close() && b.close())"), "true");
  EXPECT_EQ(eval("a = storage.open(path); b = storage.open('" + other + "');"
                 "String(a.root.item.v + ',' + b.root.item.v + ',' + (a.root.item === b.root.item))"),
            "2,3,false");
  // Moved without a change after the move: unloaded, loaded and modified objects keep their data.
  eval("a.close(); b.close(); a = storage.open(path); b = storage.open('" + other + "');"
       "let unloaded = a.root.item; let loaded = a.root; loaded.v; let modified = {w: 5}; a.root.m = modified;"
       "b.root = {unloaded, loaded, modified};");
  EXPECT_EQ(eval("String(b.close() && a.close())"), "true");
  EXPECT_EQ(eval("b = storage.open('" + other + "'); let r = b.root;"
                 "[r.unloaded.v, r.loaded.item.v, r.modified.w].join()"),
            "2,2,5");
  // An index of another storage is no reference in this one: stored as null.
  EXPECT_EQ(eval("a = storage.open(path); b.root.index = a.createIndex('integer'); a.close(); b.close();"
                 "b = storage.open('" + other + "'); String(b.root.index)"),
            "null");
  // TearDown removes only path_, so the second file is closed and removed here.
  eval("b.close();");
  std::remove(other.c_str());
}

TEST_F(StorageModule, ModifiedObjectsSurviveTheirLastReference) {
  // Commits fifty elements with i from 0 to 49, then changes each to -i. The sum read back must be
  // -(49 * 50 / 2) = -1225; if the change to element 7 alone were lost, it would be -1211.
  eval("let s = storage.open(path); s.root = {list: []};"
       "for (let i = 0; i < 50; i++) s.root.list.push({i}); s.commit();"
       "for (let i = 0; i < 50; i++) s.root.list[i].i = -i;");
  // The loaded list is dropped by the write of the root's field; its elements stay modified.
  EXPECT_EQ(eval("s.commit(); s.close(); s = storage.open(path); let sum = 0;"
                 "for (const o of s.root.list) sum += o.i; String(sum)"),
            "-1225");
  eval("s.close()");
}

TEST_F(StorageModule, TheEndOfTheContextClosesItsStorages) {
  eval("let s = storage.open(path); s.root = {left: 'open'};");
  // Replaces the context while the storage is neither committed nor closed, so the write is left
  // to the end of the old one. The next eval may declare `s` again because its context is new.
  script().restart();
  EXPECT_EQ(eval("let s = storage.open(path); String(s.root.left)"), "open");
  eval("s.close()");
}

// A storage dropped without close is closed by the collector, in a cycle too: its modified
// objects are written without running script inside the collection, and committed.
TEST_F(StorageModule, ACollectedStorageClosesAndCommits) {
  // The 2 is not committed when the last name for the storage goes. s.loop makes the storage refer
  // to itself, so counting references cannot free it and the cycle collector, run next, has to.
  eval("let s = storage.open(path); s.root = {a: {b: 1}}; s.commit(); s.root.a.b = 2; s.loop = s; s = null;");
  script().collect();
  EXPECT_EQ(eval("s = storage.open(path); String(s.root.a.b)"), "2");
  eval("s.close()");
}

TEST_F(StorageModule, Indexes) {
  // Thirty objects under the unique numbers 1 to 30, and under the names n0, n1 and n2 by i % 3,
  // ten objects a name, which takes an index made with unique = false. Both indexes hang from the
  // root so that the reopened storage can find them.
  eval("let s = storage.open(path); let byNumber = s.createIndex('integer'); let byName = s.createIndex('string', false);"
       "s.root = {byNumber, byName};"
       "for (let i = 1; i <= 30; i++) { let o = {i, name: 'n' + (i % 3)}; byNumber.set(i, o); byName.set(o.name, o); }"
       "s.close(); s = storage.open(path); byNumber = s.root.byNumber; byName = s.root.byName;");
  struct index_case {
    const char* expression;
    const char* expected;
  };
  // The cases share the two indexes and run in order, so an insertion or removal counts for those
  // after it: the sum 465 = 1 + ... + 30 must come before key 5 is replaced, and 29 follows from
  // deleting 6. select takes low, high, ascending, low included, high included; 10 to 13 with
  // false, false, true gives 13,12,11. A unique index refuses a taken key unless set's third
  // argument is true, and a key in the non-unique index is deleted only together with its object.
  const index_case cases[] = {
      {"[byNumber.unique, byName.unique, byNumber.type, byName.type, byNumber.length, byName.length].join()",
       "true,false,integer,string,30,30"},
      {"byNumber.get(7).i", "7"},
      {"String(byNumber.get(99))", "undefined"},
      {"byName.get('n1').length", "10"},
      {"byName.get('none').length", "0"},
      {"String(byNumber.get(7) === byName.get('n1').find(o => o.i === 7))", "true"},
      {"[...byNumber.select(10, 13)].map(o => o.i).join()", "10,11,12,13"},
      {"[...byNumber.select(10, 13, false)].map(o => o.i).join()", "13,12,11,10"},
      {"[...byNumber.select(10, 13, true, false, false)].map(o => o.i).join()", "11,12"},
      {"[...byNumber.select(10, 13, false, false, true)].map(o => o.i).join()", "13,12,11"},
      {"[...byNumber.select(28)].map(o => o.i).join()", "28,29,30"},
      {"[...byNumber.select(null, 2)].map(o => o.i).join()", "1,2"},
      {"[...byNumber.select(undefined, 3, false, true, false)].map(o => o.i).join()", "2,1"},
      {"let n = 0; for (const o of byNumber) n += o.i; String(n)", "465"},
      {"String(byNumber.set(5, {x: 1}))", "false"},
      {"String(byNumber.set(5, {x: 1}, true) && byNumber.get(5).x)", "1"},
      {"byNumber.set(6, [1])", "throws TypeError: index can contain only plain objects"},
      {"String(byNumber.delete(6) && byNumber.length)", "29"},
      {"String(byName.delete('n0'))", "false"},
      {"String(byName.delete('n0', byNumber.get(3)) && byName.get('n0').length)", "9"},
      {"byNumber.delete()", "throws TypeError: no key to delete"},
      {"String(byNumber.get('seven')) + byName.get(7).length", "undefined0"},
      // whole numbers computed in floating point are integer keys, and integers float keys
      {"let k = 0.5 * 2; [byNumber.get(k).i, byNumber.get(14 / 2).i, byNumber.get(-0 + 0.25 * 4).i].join()", "1,7,1"},
      {"[...byNumber.select(2.5 * 4, 1.5 * 2 + 10)].map(o => o.i).join()", "10,11,12,13"},
      {"String(byNumber.get(7.5))", "undefined"},
      {"[byNumber.set(0.25 * 4 * 31, {i: 31}), byNumber.get(31).i, byNumber.delete(62 / 2)].join()", "true,31,true"},
      {"let f = s.createIndex('float'); f.set(2, {i: 2}); f.set(2.5, {i: 2.5});"
       "[f.get(2).i, f.get(4 / 2).i, f.get(2.5).i, [...f.select(1, 3)].length].join()",
       "2,2,2.5,2"},
      {"let l = s.createIndex('long'); l.set(5n, {i: 5}); [l.get(5).i, l.get(10 / 2).i, l.get(5n).i].join()", "5,5,5"},
      {"s.createIndex('text')", "throws TypeError: invalid Index type"},
      {"byNumber.select('a')", "throws TypeError: cannot select from the index"},
      {"String(s.createIndex('float').type + s.createIndex('date').type + s.createIndex('long').type)", "floatdatelong"},
      {"Object.prototype.toString.call(byNumber) + Object.prototype.toString.call(byNumber.select())",
       "[object Storage.Index][object Storage.IndexIterator]"},
      {"byName.clear(); String(byName.length)", "0"},
  };
  for (const index_case& c : cases) EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
  // After close, an Index and its open iterators are ended, not dangling.
  EXPECT_EQ(eval("let it = byNumber.select(); it.next(); s.close(); String(it.next().done)"), "true");
  EXPECT_EQ(eval("byNumber.length"), "throws TypeError: invalid Index");
  // An index that could not be made (a read-only storage) fails every operation.
  EXPECT_EQ(eval("s = storage.open(path, false); let bad = s.createIndex('integer');"
                 "[() => bad.length, () => bad.get(1), () => bad.set(1, {}), () => bad.select()]"
                 ".map(f => { try { f(); return 'ok'; } catch (e) { return e.message; } }).join()"),
            "invalid Index,invalid Index,invalid Index,invalid Index");
  eval("s.close()");
}

TEST_F(StorageModule, RemoteDocumentsHaveNoStorageModule) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"https://example.com/app.htm", false},
      {u"http://example.com/app.htm", false},
      {u"file:///app/index.htm", true},
      {u"this://app/index.htm", true},
  };
  for (auto [url, has_module] : cases) {
    html::document d(url, html::tag::id_html);
    tool::handle<qjs::context> c(new qjs::context(nullptr, &d));
    // An import that is refused answers a value that is not an object, which is what the test
    // looks at.
    JSValue ns = qjs::import_module_sync(c->engine_context(), "@storage");
    EXPECT_EQ(JS_IsObject(ns), has_module) << tool::string::construct_from_wide(tool::wchars(url)).c_str();
    // The namespace is a reference the caller owns, and it is freed before the context's script
    // state goes.
    JS_FreeValue(c->engine_context(), ns);
    c->release_script_state();
  }
}

TEST_F(StorageModule, OpenFailures) {
  EXPECT_EQ(eval("storage.open('/nonexistent-dir/x.db')"), "throws TypeError: cannot open storage");
  // Leaves an existing file of no bytes. A read-only open cannot lay out a new database in it, and
  // so refuses.
  FILE* empty = std::fopen(path_.c_str(), "wb");
  std::fclose(empty);
  EXPECT_EQ(eval("storage.open(path, false)"), "throws TypeError: cannot open storage");
  // The context already exists here, so the bit is looked at by the open itself and not just when
  // the context is made. TearDown puts the option back.
  engine_api::store_engine_option(script_features, features_ & ~uint64_t(1));
  EXPECT_EQ(eval("storage.open(path)"), "throws TypeError: file access is not allowed");
}

}  // namespace
