// Building elements from vnodes: the props table and its errors, kids as they are normalised,
// fragments, function and class components with their lifecycle, component props on the root,
// re-renders by componentUpdate and by signals, componentDidCatch, and bad vnodes.
#include <gtest/gtest.h>

#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/style/style_prop_list.h"
#include "html/view/subscription.h"
#include "reactor_fixture.h"

namespace reactor_test {
namespace {

// The cases share one page and run in order, so the second reads the paragraph that the first one
// built into root. There hidden={false} is kept as the text "false", title={1.5} becomes "1.5" and
// lang={null} leaves no attribute at all. The error cases pin down the exact message, trailing
// newline included.
TEST(ReactorBuild, PropsBecomeAttributesValuesStatesAndErrors) {
  reactor_page page("<div id=root></div>");
  expect_evals(page, {
      {"tree(build(<p id='a' hidden={false} title={1.5} lang={null} data-n={7}/>))", ""},
      {"tree('root')", "p#a[data-n=\"7\"][title=\"1.5\"][hidden=\"false\"]"},
      {"build(<input id='i' value={3} disabled='no' checked/>) && 1", "1"},
      {"try { build(<p data={{}}/>) } catch (e) { e.name + ': ' + e.message }",
       "TypeError: JSX:invalid property value of type Object for attribute data of p element\n"},
      {"try { build(<p styleset={5}/>) } catch (e) { e.message }",
       "JSX:invalid property value of type integer for attribute styleset of p element\n"},
      {"try { build(<p x={Symbol('s')}/>) } catch (e) { e.name }", "TypeError"},
      {"build(<p id='dd' state-data={{n: 42}}/>); document.getElementById('dd').data.n", "42"},
  });
  // The third case left this input in the document. That case returned only 1, so the element is
  // looked up by its id to check the attributes and states that its text result did not show.
  html::element* input = page.at("i");
  ASSERT_TRUE(input);
  // The master sheet makes the input an edit, which shows its value as its text.
  EXPECT_EQ(dom_test::describe(input), "input#i[checked=\"\"][disabled=\"no\"][value=\"3\"](\"3\")");
  // Attribute and state are checked apart: disabled='no' stays in the markup as written while the
  // state it controls is off.
  EXPECT_FALSE(input->has_state(html::state::disabled)) << "\"no\" is a false state";
  EXPECT_TRUE(input->has_state(html::state::checked));
}

// Properties that are more than plain attributes: a style object, click and window handlers, a
// variable that receives the element, and a title computed by a function.
TEST(ReactorBuild, StyleObjectsAndHandlerProperties) {
  reactor_page page("<div id=root></div>");
  // The source ends in 1, so any other result is the error text that eval returns, and the
  // assertion below stops the test before it touches an element that was not built. The var
  // property stores the built element in seen, and the title function runs with that element as
  // its this.
  std::string made = page.eval("var clicks = 0, seen = null, got = null;"
            "var first = () => clicks++, second = () => clicks += 10;"
            "var s = build(<p id='s' style={{backgroundColor: 'red', 'margin-left': '2px', nonsense: 1}} onClick={first}"
            " window-onresize={first} var={seen} title={function () { got = this; return 'computed' }}/>); 1");
  ASSERT_EQ(made, "1");
  html::element* p = page.at("s");
  ASSERT_TRUE(p && p->runtime_style());
  // Three names go in and two stay: backgroundColor is accepted in camel case, 'margin-left' in
  // its dashed form.
  EXPECT_EQ(p->runtime_style()->properties.length(), 2u) << "a name that is no property is skipped";
  EXPECT_EQ(page.eval("[seen === s, got === s].join()"), "true,true");
  EXPECT_EQ(dom_test::describe(p), "p#s[title=\"computed\"]");
  // Counts only the listeners that are subscriptions marked as property handlers, so listeners of
  // other kinds on the element or the view do not disturb the numbers.
  auto property_subscriptions = [](html::event_target& t) {
    int n = 0;
    for (auto& r : t.listeners())
      if (auto* s = dynamic_cast<html::subscription*>(r.ptr()); s && s->property_handler) ++n;
    return n;
  };
  EXPECT_EQ(property_subscriptions(*p), 1);
  EXPECT_EQ(property_subscriptions(*page.view), 1) << "window-on handlers go to the window's list";
  // Rendering again with another function replaces the handler; leaving it out keeps the last.
  page.eval("patch(s, <p id='s' onClick={second}/>); patch(s, <p id='s'/>);");
  // Still one after both patches: a second subscription here would make a click run both the old
  // and the new function.
  EXPECT_EQ(property_subscriptions(*p), 1);
  // The title is treated differently from the handler: the new vnodes leave it out, so patching
  // removes it.
  EXPECT_EQ(dom_test::describe(p), "p#s");
}

// Kids that are false, null or undefined vanish, while true and 0 become text; nested arrays and
// fragments are flattened into the parent. The cases build on each other's content in root. A bare
// fragment has no single element to return, so build gives null, yet its kids are added to root. A
// component that returns a fragment gets an element of its own when built alone, but inside a div
// its kids join the div's.
TEST(ReactorBuild, KidsAreNormalisedAndFragmentsGoIntoTheHost) {
  reactor_page page("<div id=root><i>old</i></div>");
  // In the third case the extra argument true puts the content in front of what root already has;
  // the first 12 characters are exactly u i("old") p, enough to show the new order.
  expect_evals(page, {
      {"tree(build(<p>{false}{null}{undefined}{true}{0}{[1, [2, 'x']]}<>f</></p>))", "\"true\" \"0\" \"1\" \"2\" \"x\" \"f\""},
      {"build(<><b/>text</>) === null && tree('root')", "i(\"old\") p(\"true\" \"0\" \"1\" \"2\" \"x\" \"f\") b \"text\""},
      {"build(<><u/></>, true); tree('root').slice(0, 12)", "u i(\"old\") p"},
      {"function Frag() { return <><b>1</b><b>2</b></>; } function List() { return ['a', <br/>]; }"
       "tree(build(<Frag/>)) + '|' + build(<Frag/>).childElementCount", "b(\"1\") b(\"2\")|2"},
      {"tree(build(<div><Frag/><List/></div>))", "b(\"1\") b(\"2\") \"a\" br"},
      {"build(<List/>)", "null"},
  });
}

// Construction, the method named this and render all run inside build; the mount callback has to
// wait until the page settles.
TEST(ReactorBuild, ClassComponentsRenderInOrderAndMountAfterStyle) {
  reactor_page page("<div id=root></div>");
  page.eval("var log = [];"
            "class Card { constructor(props, kids) { log.push('constructor ' + props.title + ' ' + kids.length) }"
            "  this(props, kids, parent) { log.push('this ' + (parent !== null)) }"
            "  render(props, kids) { log.push('render'); return <section class='card'>{props.title}{kids}</section> }"
            "  componentDidMount(flag) { log.push('mounted ' + flag) } }"
            "var c = build(<Card id='c1' class='wide' title='T'><em/>{[<b/>, <i/>]}</Card>);");
  // The constructor sees 3 kids: the em plus the two elements of the nested array, which is
  // flattened before the component gets it.
  EXPECT_EQ(page.eval("log.join()"), "constructor T 3,this true,render");
  // The id and class given to the component land on the root element that render returned, and the
  // class is added to the element's own card instead of replacing it.
  EXPECT_EQ(page.tree("root"), "section#c1.card.wide(\"T\" em b i)");
  page.settle();
  EXPECT_EQ(page.eval("log.join()"), "constructor T 3,this true,render,mounted false");
  html::element* c = page.at("c1");
  ASSERT_TRUE(c);
  // The component flag is permanent, whereas mount_pending must be cleared once the callback has
  // run, or a later pass could mount the element again.
  EXPECT_TRUE(c->has_script_flag(html::script_flag::component));
  EXPECT_FALSE(c->has_script_flag(html::script_flag::mount_pending));
  // What render returns must come down to one element. H shows that a fragment is refused even
  // when it arrives through a nested function component, and Boom shows that an error thrown by
  // render reaches the caller of build unchanged.
  expect_evals(page, {
      {"class S { render() { return 'text' } } try { build(<S/>) } catch (e) { e.message }", "render() must return vnode"},
      {"class F { render() { return <>x</> } } try { build(<F/>) } catch (e) { e.message }", "render() must not return fragment"},
      {"function G() { return <>x</> } class H { render() { return <G/> } }"
       "try { build(<H/>) } catch (e) { e.message }", "render() must not return fragment"},
      {"class Boom { render() { throw new RangeError('boom') } } try { build(<Boom/>) } catch (e) { e.message }", "boom"},
  });
}

// Follows the renders and updated counters through each cause of a re-render. Since label is read
// from props when there are any and from the element otherwise, the text shows which source a
// given render used.
TEST(ReactorBuild, ComponentsRerenderOnUpdateAndOnSignals) {
  reactor_page page("<div id=root></div>");
  page.eval("var renders = 0, updated = 0, count = Reactor.signal(1);"
            "class Counter { render(props) { renders++; return <p>{props ? props.label : this.label}:{count.value}</p> }"
            "  componentDidUpdate() { updated++ } }"
            "class Plain { render() { return <p>plain</p> } }"
            "var k = build(<Counter id='k' label='n'/>), plain = build(<Plain/>);");
  EXPECT_EQ(page.tree("root"), "p#k(\"n\" \":\" \"1\") p(\"plain\")");
  // Reading count.value during render is what subscribes an element, so Plain, which never reads
  // it, is not in the list.
  EXPECT_EQ(page.eval("[count.observingElements.length, count.observingElements[0] === k].join()"), "1,true");
  page.eval("count.value = 2;");
  page.settle();
  EXPECT_EQ(page.tree("root"), "p#k(\"n\" \":\" \"2\") p(\"plain\")") << "a signal re-renders with the stored props";
  // Two renders, the build and the signal, but one update: the first render does not count as an
  // update.
  EXPECT_EQ(page.eval("[renders, updated].join()"), "2,1");
  // Equal props post nothing; a change, or no props at all, one re-render each.
  page.eval("k.label = 'x'; update('k', {label: 'x'});");
  page.settle();
  EXPECT_EQ(page.eval("renders"), "2");
  page.eval("update('k', {label: 'y'}); update('k');");
  page.settle();
  // From 2 renders to 4: one for the changed label, one for the update without props, which then
  // shows the 'y' kept on the element.
  EXPECT_EQ(page.eval("[renders, k.label].join()"), "4,y");
  EXPECT_EQ(page.tree("root"), "p#k(\"y\" \":\" \"2\") p(\"plain\")");
  // A function component's element keeps its function and props on its own script object,
  // whatever scripts hold of it, and a signal it read renders it again through them.
  page.eval("function Doubled(props) { return <b id='d2'>{props.by * count.value}</b> } build(<Doubled by={10}/>); 1");
  JS_RunGC(JS_GetRuntime(page.js()));
  page.eval("count.value = 3;");
  page.settle();
  // The first paragraph is back to "n" because the signal passes the props from the build and
  // these win over k.label; the new element shows 10 * 3 = 30.
  EXPECT_EQ(page.tree("root"), "p#k(\"n\" \":\" \"3\") p(\"plain\") b#d2(\"30\")")
      << "a signal's re-render passes the props the component was built with";
}

// The inner component fails only when rendered again, so the outer one is already built and
// mounted and can be asked. The value its handler returns decides whether the error is also
// reported.
TEST(ReactorBuild, ARerenderThatFailsIsOfferedToComponentDidCatch) {
  reactor_page page("<div id=root></div>");
  page.eval("var caught = [];"
            "class Inner { render() { if (this.fail) throw new Error('inner broke'); return <b>ok</b> } }"
            "class Outer { render() { return <div><Inner id='inner'/></div> }"
            "  componentDidCatch(error, source) { caught.push(error.message, source.tagName || typeof source); return true } }"
            "var outer = build(<Outer id='outer'/>);");
  page.settle();
  page.eval("var inner = kids('outer')[0]; inner.fail = true; update('inner');");
  page.settle();
  // The second entry is the word object because the source has no tagName, so the handler's
  // expression falls back to its type.
  EXPECT_EQ(page.eval("caught.join('|')"), "inner broke|object");
  EXPECT_EQ(page.reported().find("inner broke"), std::string::npos) << "a handled error is not reported";
  // The failing flag is still set, so another update throws again. Replacing the method on the
  // prototype is enough for the existing element, and the false it returns leaves the error
  // unhandled. The report was emptied by the check above, so what is found next comes from this
  // round.
  page.eval("caught.length = 0; Outer.prototype.componentDidCatch = function () { return false }; update('inner');");
  page.settle();
  EXPECT_NE(page.reported().find("inner broke"), std::string::npos);
}

// Each of these inputs could otherwise recurse or loop without end, so each must stop with an
// error that a script can catch. The limit on depth lies between the 300 nested elements that
// still build and the 100000 that do not. Reactor.kidsOf returns the vnode's own array, which is
// why pushing to it can make a vnode its own kid. The proxy claims a length of 1e12 and is refused
// for its length alone.
TEST(ReactorBuild, DeepCyclicAndEndlessVnodesEndInRangeErrors) {
  reactor_page page("<div id=root></div>");
  expect_evals(page, {
      {"var deep = <b/>; for (let i = 0; i < 100000; i++) deep = JSX('i', null, [deep]);"
       "try { build(deep) } catch (e) { e.name + ': ' + e.message }", "RangeError: vnode tree too deep"},
      {"var loop = <p/>; Reactor.kidsOf(loop).push(loop); try { build(loop) } catch (e) { e.message }", "cyclic vnode tree"},
      {"var a = []; a.push(a); try { build(<p>{a}</p>) } catch (e) { e.message }", "cyclic vnode tree"},
      {"function Me() { return <Me/> } try { build(<div><Me/></div>) } catch (e) { e.name }", "RangeError"},
      {"var long = new Proxy([], {get: (t, k) => k === 'length' ? 1e12 : undefined});"
       "try { build(JSX('p', null, long)) } catch (e) { e.message }", "too many kids"},
      {"var ok = <b/>; for (let i = 0; i < 300; i++) ok = <i>{ok}</i>; build(ok) !== null", "true"},
  });
}

}  // namespace
}  // namespace reactor_test
