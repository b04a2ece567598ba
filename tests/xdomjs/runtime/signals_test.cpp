// Signals in a document's script context: sets and sends, computed values and effects, the
// diamond's order, dropped sets while busy, dispose, one signal per element and call site, and
// element values bound to signals (listed once however often bound).
#include "xdomjs/runtime/signal.h"

#include <gtest/gtest.h>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "xdomjs/on_fresh_thread.h"
#include "xdomjs/script_view_fixture.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/signal_class.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// A set runs the dependents only if the value differs, compared as Object.is does: a second NaN is
// no change (runs stays 4), but 0 followed by -0 is one (5, then 6). send() skips that comparison,
// so sending the 5 already held still runs the effect.
TEST(Signals, SetsSendsAndComputedValues) {
  scripted_page page("<html><body></body></html>");
  // The effect runs once on creation, so runs starts at 1. The first row joins to ",1" because the
  // constructor's argument is not taken as the value: s starts undefined.
  page.eval("var runs = 0; var s = new Signal(5); Reactor.effect(() => { s.value; runs++; });");
  // The rows share the page's globals and build on each other. Assigning to a computed signal is
  // ignored, while send(1) overrides it until a source changes again. Sources are those read in
  // the first run: branch first runs with flag false, so x is not among them, and x.value = 2
  // leaves it at 1. A peek() registers no source at all, so peeked stays 10.
  expect_evals(page, {
      {"[s.value, runs].join()", ",1"},
      {"s.value = 5; s.value = 5; runs", "2"},
      {"s.send(5) && runs", "3"},
      {"s.value = NaN; s.value = NaN; runs", "4"},
      {"s.value = 0; s.value = -0; runs", "6"},
      {"var a = Reactor.signal(1), b = Reactor.signal(2), calls = 0;"
       "var sum = Reactor.computed(() => (calls++, a.value + b.value)); [sum.value, calls].join()", "3,1"},
      {"a.value = 5; [sum.value, sum.value, calls].join()", "7,7,2"},
      {"sum.value = 1; sum.value", "7"},
      {"var seen = []; Reactor.effect(() => seen.push(sum.value)); sum.send(1); [sum.value, seen].join()", "1,7,1"},
      {"a.value = 6; [sum.value, seen].join()", "8,7,1,8"},
      {"var flag = Reactor.signal(false), x = Reactor.signal(1);"
       "var branch = Reactor.computed(() => flag.value ? x.value : 0); flag.value = true; x.value = 2; branch.value",
       "1"},
      {"var p = Reactor.signal(1); var peeked = Reactor.computed(() => p.peek() * 10); p.value = 2; peeked.value", "10"},
      {"`${s}` + (s.valueOf() === s.value) + Object.prototype.toString.call(s)", "0true[object Signal]"},
  });
}

TEST(Signals, TheDiamondRunsDepthFirstInReadOrder) {
  scripted_page page("<html><body></body></html>");
  // Clearing trace at the end drops the entries of the first runs, so that only the set below is
  // recorded; log keeps its first entry, "2:2".
  page.eval("var trace = [], log = []; var a = Reactor.signal(1);"
            "var b = Reactor.computed(() => (trace.push('b'), a.value + 1));"
            "var c = Reactor.computed(() => (trace.push('c'), a.value * 2));"
            "var d = Reactor.computed(() => (trace.push('d'), b.value + ':' + c.value));"
            "Reactor.effect(() => log.push(d.value)); trace.length = 0;");
  // With a = 2, b becomes 3 and at once runs d, which still sees the old c and logs "3:2". Only
  // then does c become 4 and run d again, giving "3:4". Dependents can thus see an intermediate
  // state, and d runs twice for one set.
  expect_evals(page, {
      {"a.value = 2; trace.join()", "b,d,c,d"},
      {"log.join(' ')", "2:2 3:2 3:4"},
  });
}

TEST(Signals, BusySetsAreDroppedAndCyclesEnd) {
  scripted_page page("<html><body></body></html>");
  // In the first row the set to 1 runs the effect a second time, and the set to 100 inside it is
  // dropped because s is still busy, leaving "1,2". In the second, c sends its own source b while
  // computing; that does not run c again, so calls stays at 2.
  expect_evals(page, {
      {"var s = Reactor.signal(0), runs = 0;"
       "Reactor.effect(() => { runs++; if (s.value > 0) s.value = 100; }); s.value = 1; [s.value, runs].join()",
       "1,2"},
      {"var a = Reactor.signal(1), b = Reactor.signal(0), calls = 0;"
       "var c = Reactor.computed(() => { calls++; const v = a.value + b.value; if (v === 2) b.send(b.peek()); return v; });"
       "a.value = 2; [c.value, calls].join()",
       "2,2"},
  });
}

TEST(Signals, FailuresAndWrongUse) {
  scripted_page page("<html><body></body></html>");
  // A throwing effect does not keep later ones from running: after receives the 2 although the
  // effect before it failed. A computed signal whose function throws keeps its last good value,
  // here 2 while s is already 3.
  expect_evals(page, {
      {"try { Reactor.computed(5) } catch (e) { e.name + ': ' + e.message }", "TypeError: function expected"},
      {"try { Reactor.effect() } catch (e) { e.message }", "function expected"},
      {"try { Signal.prototype.value } catch (e) { e.name }", "TypeError"},
      {"try { Signal() } catch (e) { e.name }", "TypeError"},
      {"var s = Reactor.signal(1), after = [];"
       "Reactor.effect(() => { if (s.value === 2) throw new Error('effect failed') });"
       "Reactor.effect(() => after.push(s.value)); s.value = 2; after.join()",
       "1,2"},
      {"var bad = Reactor.computed(() => { if (s.value === 3) throw new Error('computed failed'); return s.value; });"
       "s.value = 3; bad.value", "2"},
  });
  // The script never catches these two errors, since the sets that cause them return normally;
  // they show only in the view's debug output.
  std::string reported = page.view->sink->all();
  EXPECT_NE(reported.find("effect failed"), std::string::npos) << reported;
  EXPECT_NE(reported.find("computed failed"), std::string::npos) << reported;
}

// signal(element, initial): the element's signal of the calling location, as the Element
// method gives it.
JSValue element_signal_call(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  // The body runs inside binding_call, so the type_error for a missing element passes through it
  // and not straight into the engine's C code.
  return qjs::binding_call(ctx, [&] {
    html::element* e = qjs::element_of(ctx, qjs::arg_at(argc, argv, 0));
    if (!e) throw qjs::om::type_error("element expected");
    // The temporary handle from element_signal lasts until the end of the full expression, so the
    // bare pointer stays valid during signal_to_script.
    return qjs::signal_to_script(ctx, qjs::element_signal(ctx, e, qjs::arg_at(argc, argv, 1)).ptr());
  });
}

TEST(Signals, OneSignalPerElementAndCallSite) {
  scripted_page page("<html><body><p id=p></p></body></html>");
  page.eval("0");
  JSValue fn = JS_NewCFunction(page.js(), element_signal_call, "signalOf", 2);
  JSValue global = JS_GetGlobalObject(page.js());
  // JS_SetPropertyStr takes over the reference to fn, so only the global object is freed here;
  // freeing fn as well would release it twice.
  JS_SetPropertyStr(page.js(), global, "signalOf", fn);
  JS_FreeValue(page.js(), global);
  page.eval("var el = document.getElementById('p');"
            "function render(v) { return signalOf(el, v); }"
            "class A { render() { return signalOf(el, 'a'); } }"
            "class B { render() { return signalOf(el, 'b'); } }");
  // Both calls of render pass through the same signalOf location, so the second finds the first's
  // signal and its initial 2 is ignored. Two calls on one line are still separate locations, and
  // so are equally named methods of different classes. The signals leave no enumerable property on
  // the element.
  expect_evals(page, {
      {"var one = render(1), two = render(2); [one !== two, one.value, two.value].join()", "true,1,1"},
      {"one.value = 5; two.value", "5"},
      {"var here = signalOf(el, 'x'), there = signalOf(el, 'y'); [here.value, there.value].join()", "x,y"},
      {"var a = new A().render(), b = new B().render(); [a.value, b.value, new A().render().value].join()", "a,b,a"},
      {"Object.keys(el).length", "0"},
  });
}

// Each call hands out a script object of its own; a collection with two of them alive keeps
// the value they share (each marking it counted the collector below its references).
TEST(Signals, TwoScriptObjectsOfOneSignalKeepItsValueThroughACollection) {
  scripted_page page("<html><body><p id=p></p></body></html>");
  page.eval("0");
  JSValue fn = JS_NewCFunction(page.js(), element_signal_call, "signalOf", 2);
  JSValue global = JS_GetGlobalObject(page.js());
  JS_SetPropertyStr(page.js(), global, "signalOf", fn);
  JS_FreeValue(page.js(), global);
  // The shared value is an object, not a number, because only objects are counted and marked by
  // the collector.
  page.eval("var el = document.getElementById('p'); function render(v) { return signalOf(el, v); }"
            "var one = render({k: 1}), two = render(2);");
  JS_RunGC(JS_GetRuntime(page.js()));
  EXPECT_EQ(page.eval("[one !== two, one.value.k, two.value.k].join()"), "true,1,1");
  // Dropping one script object must not take the value along while the other still refers to the
  // same signal.
  page.eval("two = null");
  JS_RunGC(JS_GetRuntime(page.js()));
  EXPECT_EQ(page.eval("one.value.k"), "1");
}

// Two script objects of one element signal die in one collection at the page's end: the value
// they left to the signal ends too, and the runtime of the thread then ends clean.
TEST(Signals, AnElementSignalsObjectValueEndsWithItsPage) {
  // A thread of its own gives the test a runtime that ends with it, and the page is destroyed
  // first, at the end of the lambda.
  on_fresh_thread([] {
    scripted_page page("<html><body><p id=p></p></body></html>");
    page.eval("0");
    JSValue global = JS_GetGlobalObject(page.js());
    JS_SetPropertyStr(page.js(), global, "signalOf", JS_NewCFunction(page.js(), element_signal_call, "signalOf", 2));
    JS_FreeValue(page.js(), global);
    // The self-reference on el forms a cycle that reference counting alone cannot release, so
    // freeing it takes a collection.
    page.eval("var el = document.getElementById('p'); function render(v) { return signalOf(el, v); }"
              "var one = render({k: 1}), two = render(2); el.cycle = el;");
    EXPECT_EQ(page.eval("[one !== two, two.value.k].join()"), "true,1");
  });
}

TEST(Signals, AnElementValueBoundToASignalFollowsIt) {
  scripted_page page("<html><body><input id=i><p id=p></p></body></html>");
  page.eval("var s = Reactor.signal('first')");
  html::element* input = page.doc->find_by_id(tool::wchars(u"i"));
  html::element* p = page.doc->find_by_id(tool::wchars(u"p"));
  ASSERT_TRUE(input && p);
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(page.js()));
  // Both engine calls return owned references, which adopt() takes over without counting again.
  // The signal pointer taken from held below is used only while held is alive.
  qjs::hvalue held = qjs::hvalue::adopt(JS_GetPropertyStr(page.js(), global.get(), "s"));
  qjs::signal* s = qjs::signal_of(held.get());
  ASSERT_TRUE(s);
  // The landed element classes keep no value of their own for INPUT yet (it has no control), so
  // the binding is seen through the signal's tables.
  page.view->set_control_value(input, tool::value::make_resource(s));
  // Binding the same signal to the same element again must not list it twice: valueElements stays
  // at 1.
  page.view->set_control_value(input, tool::value::make_resource(s));
  s->add_observing_element(p);
  page.eval("s.value = 'second'");
  // dispose() empties the observing elements and leaves the value undefined, shown as the empty
  // last item of "1,0,", but the element bound by value stays listed.
  expect_evals(page, {
      {"[s.valueElements.length, s.observingElements.length].join()", "1,1"},
      {"s.dispose() && [s.valueElements.length, s.observingElements.length, s.value].join()", "1,0,"},
  });
}

}  // namespace
