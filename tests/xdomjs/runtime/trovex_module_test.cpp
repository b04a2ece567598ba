// The engine's script module "@trovex": its export table in every kind of context, document
// queries and subscriptions, lengths, identifiers (ordered across threads), text, and the
// script services (bytecode that the engine's reader runs, imports, value text, the module
// URL resolver of each context).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "html/view/event_behavior.h"
#include "html/view/event_names.h"
#include "html/view/subscription.h"
#include "trovex_page.h"
#include "xdomjs/quickjs_version.h"

namespace {

using script_test::eval_case;
using script_test::expect_evals;
using script_test::trovex_page;

// Calls the module's functions from page scripts and compares their answers as text, along with
// the native state they leave behind, such as listener lists and compiled bytes. Pages get T from
// their fixture, and module sources come from a map of URLs on the view, so a test must fill that
// map before it compiles or imports. In the subscription tests the table rows run in order on one
// page, and each count depends on the rows before it. Standalone contexts cover what works without
// a document, and threads cover the stamps shared between runtimes.
TEST(TrovexModule, ExportsItsTableToDocumentsAndStandaloneScripts) {
  // A function's length property is its declared number of parameters, which scripts can see. The
  // filter collects missing names and wrong lengths, so a correct table leaves nothing between "27
  // " and the bar. The 27 exports are these 24 functions and three constants.
  const char* check =
      "const lengths = {$: 1, $$: 1, on: 3, off: 1, once: 4, onGlobalEvent: 2, offGlobalEvent: 1, devicePixels: 2,"
      " uuid: 1, loadLibrary: 1, encode: 2, decode: 2, unicode: 3, compress: 2, decompress: 2, md5: 1, sha1: 1,"
      " crc32: 1, toBase64: 1, fromBase64: 1, compileFile: 2, import: 1, parseValue: 1, setModuleUrlResolver: 1};"
      "const wrong = Object.keys(lengths).filter(k => typeof T[k] != 'function' || T[k].length != lengths[k]);"
      "Object.keys(T).length + ' ' + wrong.join() + '|' + T.VERSION + ' ' + T.REVISION + ' ' + T.QUICKJS_VERSION";
  std::string expected = std::string("27 |5.0.3.15 11289 ") + VELKO_QUICKJS_VERSION;
  trovex_page page;
  EXPECT_EQ(page.eval(check), expected);
  // A search anchored at position 0 that answers 0 means the version starts with this prefix; what
  // follows it may differ.
  EXPECT_EQ(std::string(VELKO_QUICKJS_VERSION).rfind("2021-03-27+velko.", 0), 0u) << "the engine as built";
  EXPECT_EQ(script_test::eval_standalone(check), expected);
}

TEST(TrovexModule, QueriesFindTheDocumentsElements) {
  trovex_page page("<html><body><p id=a class=x>1</p><div><p id=b class=x>2</p></div></body></html>");
  // Comparing with === shows that a query gives the same script object for an element as the
  // document does. A query with no match gives null for one element and an empty array for many.
  expect_evals(page, {
                         {"T.$('p.x') === document.getElementById('a')", "true"},
                         {"T.$('.none')", "null"},
                         {"let all = T.$$('p.x'); Array.isArray(all) + ' ' + all.length", "true 2"},
                         {"T.$$('p.x')[1] === document.getElementById('b')", "true"},
                         {"T.$$('.none').length", "0"},
                     });
}

TEST(TrovexModule, SubscriptionsOnTheDocument) {
  trovex_page page;
  // Reads the native list, so a script that answers correctly but leaves a stray subscription
  // behind still fails.
  auto count = [&] { return page.doc->listeners().length(); };
  page.eval("globalThis.h = () => {}; globalThis.g = { handleEvent() {} };");
  // The listener count is the one after the row has run. 'click.ns mousedown' adds two
  // subscriptions, one for each name, taking 1 to 3. Removal goes by handler, by event name or by
  // namespace: '.ns' takes two of three click subscriptions, while a plain 'click' also takes the
  // one made as 'click.ns'. Rows that throw must leave the count unchanged.
  struct {
    const char* script;
    const char* answer;
    size_t listeners;
  } steps[] = {
      {"T.on('click', h) === document", "true", 1},
      {"T.on('click.ns mousedown', 'p', g) === document", "true", 3},
      {"T.off(h) === document", "true", 2},
      {"T.off('mousedown'); 0", "0", 1},
      {"T.once(null, 'keydown', h) === document", "true", 2},
      {"T.once(undefined, 'keyup', 'p', h) === document", "true", 3},
      {"T.off('keydown keyup'); 0", "0", 1},
      {"T.off(g); 0", "0", 0},
      {"T.on('click', h); T.on('click.ns', g); T.on('click.ns', h); T.off('.ns'); 0", "0", 1},
      {"T.on('click.ns', g); T.off('click'); 0", "0", 0},
      {"try { T.on('click', 5) } catch (e) { e.name + ': ' + e.message }", "TypeError: 5 is not an event handler", 0},
      {"try { T.on('click', {}) } catch (e) { e.message }", "[object Object] is not an event handler", 0},
      {"try { T.once(42, 'click', h) } catch (e) { e.message }", "Element expected", 0},
      {"T.off(7) === document", "true", 0},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(page.eval(s.script), s.answer) << s.script;
    EXPECT_EQ(count(), s.listeners) << s.script;
  }
  page.eval("T.once(null, 'click', h); T.on('focus', 'p', h);");
  // The table ends with no listeners, so these two subscriptions sit at positions 0 and 1 in the
  // order they were made. Adding a row that leaves one behind would shift them.
  auto* once = dynamic_cast<html::subscription*>(page.doc->listeners()[0].ptr());
  auto* delegated = dynamic_cast<html::subscription*>(page.doc->listeners()[1].ptr());
  // A cast to the wrong type gives null, and the test must stop here before the pointers are used.
  ASSERT_TRUE(once && delegated);
  EXPECT_EQ(once->once, 1);
  EXPECT_EQ(delegated->once, 0);
  EXPECT_EQ(std::string(tool::string::construct_from_wide(delegated->selector.to_slice()).c_str()), "p");
}

TEST(TrovexModule, GlobalEventsOwnedByTheDocument) {
  trovex_page page;
  // Global events are kept on the view, not on the document, so this list also holds listeners
  // that the document does not own.
  auto& listeners = page.view->listeners();
  page.eval("globalThis.h = () => {}; globalThis.g = () => {};");
  // A window listener of the same context that the document does not own stays throughout.
  qjs::hvalue other = qjs::hvalue::adopt(page.ctx->eval_script(tool::chars("() => {}"), "other.js"));
  page.view->add_window_listeners(*page.ctx, qjs::js_to_value(page.js(), other.get()), u"size", u"", 0);
  // Counts include the foreign listener, so they start from 1: 'size move' adds two and gives 3.
  // The last row removes everything the document subscribed and must end at 1, not 0.
  struct {
    const char* script;
    size_t listeners;
  } steps[] = {
      {"T.onGlobalEvent('size move', h)", 3},
      {"T.onGlobalEvent('size', g)", 4},
      {"T.offGlobalEvent(g)", 3},
      {"T.offGlobalEvent('move')", 2},
      {"T.onGlobalEvent('move', g)", 3},
      {"T.offGlobalEvent()", 1},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(page.eval((std::string(s.script) + " === document").c_str()), "true") << s.script;
    EXPECT_EQ(listeners.length(), s.listeners) << s.script;
  }
  // The flag is still set although the document's own listeners have just been removed, so it does
  // not mean that any exist now.
  EXPECT_TRUE(page.doc->has_script_flag(html::script_flag::window_listeners));
  EXPECT_EQ(page.eval("try { T.onGlobalEvent('size', 'h') } catch (e) { e.message }"), "h is not an event handler");

  // The window's events reach them.
  page.eval("globalThis.heard = 0; T.onGlobalEvent('ping', { handleEvent() { heard++; } });");
  // The event is built natively and delivered through the view, which shows that a handler
  // object's handleEvent is called as well as a plain function would be.
  tool::handle<html::event_behavior> ping = html::make_behavior_event(page.doc.ptr(), u"ping");
  page.view->deliver_window_event(*ping);
  EXPECT_EQ(page.eval("heard"), "1");
}

TEST(TrovexModule, DevicePixelsOfTheView) {
  trovex_page page;
  // Different resolutions on the two axes show which one a call used. Against 96 units per inch
  // the factors are 144 / 96 = 1.5 across and 192 / 96 = 2 down, so 1.5 becomes 2.25 and '1in'
  // gives 192 by height. Without a second argument the width applies.
  page.view->set_resolution(144, 192);
  expect_evals(page, {
                         {"T.devicePixels(96)", "144"},
                         {"T.devicePixels(96, 'height')", "192"},
                         {"T.devicePixels(1.5)", "2.25"},
                         {"T.devicePixels('1in', 'height')", "192"},
                         {"T.devicePixels('1in', 'width')", "144"},
                         {"T.devicePixels('10px')", "15"},
                         {"try { T.devicePixels('wide') } catch (e) { e.name + ': ' + e.message }",
                          "TypeError: not a length"},
                         {"try { T.devicePixels() } catch (e) { e.message }", "not a length"},
                     });
}

TEST(TrovexModule, TextInNamedEncodingsAndCharacterClasses) {
  trovex_page page;
  // T.unicode answers the position of the first character of the class, counted in whole
  // characters: the emoji takes two UTF-16 units, yet the Hebrew letter after "a" is at 2. A
  // negative or non-numeric start means 0, and a start at the end finds nothing. An unknown class
  // matches no character, so its 'not-' form matches the first one.
  expect_evals(page, {
                         {"Array.from(new Uint8Array(T.encode('aé'))).join()", "97,195,169"},
                         {"Array.from(new Uint8Array(T.encode('aé', 'windows-1252'))).join()", "97,233"},
                         {"T.decode(T.encode('Привет', 'koi8-r'), 'koi8-r')", "Привет"},
                         {"T.decode(T.encode('x€y'), '')", "x€y"},
                         {"T.decode('not bytes')", ""},
                         {"try { T.encode('a', 'no-such') } catch (e) { e.name + ': ' + e.message }",
                          "TypeError: unknown encoding"},
                         {"try { T.decode(new ArrayBuffer(1), 'no-such') } catch (e) { e.message }",
                          "unknown encoding"},
                         {"T.unicode('rtl', 'abc', 0)", "-1"},
                         {"T.unicode('not-ltr', 'ab', 0)", "-1"},
                         {"T.unicode('ltr', 'ab', 1)", "0"},
                         {"T.unicode('rtl', 'ab\u05d0c')", "2"},
                         {"T.unicode('rtl', '\u0627')", "0"},
                         {"T.unicode('rtl', '\\u{1F600}a\u05d0', 0)", "2"},
                         {"T.unicode('not-rtl', '\u05d0\u05d1x', 0)", "2"},
                         {"T.unicode('ltr', 'ab', 2)", "-1"},
                         {"T.unicode('ltr', 'ab', -5)", "0"},
                         {"T.unicode('ltr', 'ab', 'x')", "0"},
                         {"T.unicode('other', 'ab')", "-1"},
                         {"T.unicode('not-other', 'ab')", "0"},
                     });
}

TEST(TrovexModule, IdentifiersWithATimeStampSortInCreationOrder) {
  trovex_page page;
  // The stamp has a fixed width of 16 hexadecimal digits, so comparing the texts gives the same
  // order as comparing the numbers. The comparison is strict, so two identifiers made in quick
  // succession may not share a stamp and differ only in the part after the dot.
  expect_evals(page, {
                         {"let u = T.uuid(); /^[0-9A-Z]+$/.test(u) && u.indexOf('.') < 0", "true"},
                         {"let a = [];"
                          " for (let i = 0; i < 200; i++) a.push(T.uuid(true));"
                          " a.every((x, i) => /^[0-9A-F]{16}\\.[0-9A-Z]+$/.test(x) && (i == 0 || a[i - 1] < x))",
                          "true"},
                         {"T.uuid(true) != T.uuid(true)", "true"},
                     });
}

// Each thread has a runtime and a standalone context of its own; the stamps come from one lock.
TEST(TrovexModule, TimeStampsStayUniqueAcrossThreads) {
  constexpr int threads = 4;
  // Sized before the threads start: each thread writes only its own element and the vector never
  // moves, so no lock is needed here.
  std::vector<std::string> stamps(threads);
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t)
    running.emplace_back([&stamps, t] {
      // The slice keeps the 16 digits of the stamp and drops the rest, so uniqueness must come
      // from the stamps themselves.
      stamps[t] = script_test::eval_standalone(
          "let a = []; for (let i = 0; i < 500; i++) a.push(T.uuid(true).slice(0, 16)); a.join(',')");
    });
  // The texts may be read only after every thread has finished writing.
  for (std::thread& t : running) t.join();
  std::set<std::string> all;
  for (const std::string& list : stamps) {
    // An empty string sorts before any stamp, so the first comparison needs no special case.
    std::string previous;
    size_t count = 0;
    // The last stamp has no comma after it, so find answers npos and the minimum turns that into
    // the text's size. The next start is then one past the size, which ends the loop after exactly
    // one pass for each stamp.
    for (size_t start = 0; start <= list.size(); ++count) {
      size_t end = std::min(list.find(',', start), list.size());
      std::string stamp = list.substr(start, end - start);
      EXPECT_LT(previous, stamp);
      previous = stamp;
      all.insert(stamp);
      start = end + 1;
    }
    // An error text in place of the list would give another count, so a failed script cannot pass
    // unnoticed.
    EXPECT_EQ(count, 500u);
  }
  EXPECT_EQ(all.size(), size_t(threads * 500)) << "no stamp given out twice";
}

TEST(TrovexModule, ValueText) {
  trovex_page page;
  // Keys may stand without quotes and lengths and colors are values, which JSON would not allow.
  // Empty text, mismatched brackets and 100,000 open brackets all end in a TypeError; the last
  // shows that nesting in the text cannot exhaust the stack.
  expect_evals(page, {
                         {"JSON.stringify(T.parseValue('{a: 1, b: [true, \"x\"], c: null}'))",
                          "{\"a\":1,\"b\":[true,\"x\"],\"c\":null}"},
                         {"T.parseValue('[12px, #fff]').length", "2"},
                         {"try { T.parseValue('') } catch (e) { e.name }", "TypeError"},
                         {"try { T.parseValue('{a: [1, 2}') } catch (e) { e.name }", "TypeError"},
                         {"try { T.parseValue('['.repeat(100000)) } catch (e) { e.name }", "TypeError"},
                     });
}

TEST(TrovexModule, CompiledFilesRunInTheEnginesReader) {
  trovex_page page;
  // Adds 40 to a global on each run, so the answer tells how often the code has really run.
  page.view->sources["http://app/lib/plain.js"] = "globalThis.ran = (globalThis.ran || 0) + 40; ran + 2";
  page.view->sources["http://app/lib/mod.js"] = "// a module\n/* of one export */ export const answer = 6 * 7;";
  page.view->sources["http://app/lib/meta.js"] = "import.meta";
  page.view->sources["http://app/lib/dynamic.js"] = "import ('./mod.js'); 1";
  page.view->sources["http://app/lib/named.mjs"] = "globalThis.inModule = this === undefined;";
  page.view->sources["http://app/lib/empty.js"] = "";
  page.view->sources["http://app/lib/bad.js"] = "let = ;";
  // The bytes of a compiled file, read back and run as the engine's reader runs them.
  auto run_compiled = [&](const char* call) {
    std::string code = page.bytes_of(call);
    if (code == "<not bytes>") return code;
    // The flag allows bytecode; without it the reader refuses compiled functions and modules.
    JSValue fn = JS_ReadObject(page.js(), reinterpret_cast<const uint8_t*>(code.data()), code.size(), JS_READ_OBJ_BYTECODE);
    if (JS_IsException(fn)) {
      // Takes the exception out so that it does not stay pending for the next call.
      JS_FreeValue(page.js(), JS_GetException(page.js()));
      return std::string("<unreadable>");
    }
    // The tag must be read now, because JS_EvalFunction below takes ownership of the value.
    bool module = JS_VALUE_GET_TAG(fn) == JS_TAG_MODULE;
    // A module read from bytes has not had its imports loaded, and that must happen before it is
    // evaluated.
    if (module && JS_ResolveModule(page.js(), fn) < 0) return std::string("<unresolved>");
    qjs::hvalue result = qjs::hvalue::adopt(JS_EvalFunction(page.js(), fn));
    return module ? std::string("module") : std::string(qjs::js_to_string(page.js(), result.get()).c_str());
  };
  EXPECT_EQ(run_compiled("T.compileFile('lib/plain.js')"), "42");
  // The same page runs the file a second time, so the global is 80 and the answer 82.
  EXPECT_EQ(run_compiled("T.compileFile('http://app/lib/plain.js', false)"), "82");
  // The file starts with two comments, so the export is recognized behind them without a second
  // argument.
  EXPECT_EQ(run_compiled("T.compileFile('lib/mod.js')"), "module");
  EXPECT_EQ(run_compiled("T.compileFile('lib/named.mjs')"), "module");
  // Top-level this is undefined only in a module, so the .mjs name alone selected that kind: the
  // file has no import or export.
  EXPECT_EQ(page.eval("globalThis.inModule"), "true");
  EXPECT_EQ(run_compiled("T.compileFile('lib/empty.js')"), "undefined");
  // Passing false forces a plain script, where an export is a syntax error. import.meta does not
  // mark a file as a module by itself and compiles only when true is passed, while a dynamic
  // import compiles without being told.
  expect_evals(page, {
                         {"T.compileFile('lib/dynamic.js') instanceof ArrayBuffer", "true"},
                         {"try { T.compileFile('lib/mod.js', false) } catch (e) { e.name }", "SyntaxError"},
                         {"try { T.compileFile('lib/meta.js') } catch (e) { e.name }", "SyntaxError"},
                         {"T.compileFile('lib/meta.js', true) instanceof ArrayBuffer", "true"},
                         {"try { T.compileFile('lib/bad.js') } catch (e) { e.name }", "SyntaxError"},
                         {"try { T.compileFile('lib/absent.js') } catch (e) { e.name + ': ' + e.message }",
                          "TypeError: could not load 'http://app/lib/absent.js'"},
                     });
}

TEST(TrovexModule, ImportsRelativeToTheCaller) {
  trovex_page page;
  page.view->sources["http://app/lib/util.js"] = "export const twice = n => 2 * n;";
  page.view->sources["http://app/lib/user.js"] =
      "import * as T from '@trovex'; export const got = T.import('./util.js').twice(21);";
  // The first import is resolved against the page's address. In user.js './util.js' is resolved
  // against that module's own address in lib, giving 2 * 21 = 42; against the page it would name a
  // file that is not there. A missing module gives undefined instead of an exception.
  expect_evals(page, {
                         {"T.import('./lib/util.js').twice(4)", "8"},
                         {"evalModule('export * from \"./lib/user.js\"').got", "42"},
                         {"T.import('./lib/absent.js')", "undefined"},
                     });
}

// One page's resolver redirects its own imports only.
TEST(TrovexModule, EachContextHasItsOwnModuleUrlResolver) {
  trovex_page page, other;
  // Both pages get the same two sources, so a different answer can come only from the resolver.
  for (trovex_page* p : {&page, &other}) {
    p->view->sources["http://app/real.js"] = "export const v = 'real';";
    p->view->sources["http://app/fake.js"] = "export const v = 'fake';";
  }
  // When the function returns undefined, the usual resolution applies.
  EXPECT_EQ(page.eval("T.setModuleUrlResolver(n => n == 'real.js' ? 'http://app/fake.js' : undefined)"), "true");
  EXPECT_EQ(page.eval("T.import('real.js').v"), "fake");
  EXPECT_EQ(other.eval("T.import('real.js').v"), "real");
  // A call without arguments removes the resolver again.
  EXPECT_EQ(page.eval("T.setModuleUrlResolver()"), "true");
  EXPECT_EQ(page.eval("T.import('./real.js').v"), "real");
}

TEST(TrovexModule, StandaloneScriptsHaveNoDocumentFunctions) {
  // The messages are collected in call order, so the joined text shows which function failed how.
  // Compression and text functions need no document and still work in the same context.
  EXPECT_EQ(script_test::eval_standalone(
                "const errors = [];"
                " for (const f of [() => T.$('p'), () => T.on('click', () => {}), () => T.devicePixels(1)])"
                "   try { f() } catch (e) { errors.push(e.message) }"
                " errors.join() + '|' + T.decode(T.decompress(T.compress(T.encode('ok'), 'gz'), 'gz'))"),
            "no document,no document,no view|ok");
}

}  // namespace
