// REACTOR and COMPONENT elements in documents loaded from markup: the module they import (once
// per URL), the component they render with their attributes as props, content in place of the
// element, the failures that leave it, markup inserted later that runs no script of its own and
// names that cannot become code; the Reactor object; a window whose content is a vnode.
#include <gtest/gtest.h>

#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/view/window_params.h"
#include "reactor_fixture.h"
#include "xdomjs/runtime/value_conversion.h"

namespace reactor_test {
namespace {

// Each evaluation adds one to a global counter, which shows how often the module really ran. Clock
// is put on the global object and not exported, so the type name must be found there. The rendered
// attributes repeat the props, and data-kind shows whether interval arrived as a number, as text
// or not at all.
const char* clock_module =
    "globalThis.imports = (globalThis.imports || 0) + 1;"
    "globalThis.Clock = class Clock { render(props) {"
    "  return <time id={props.id || 'clock'} data-src={props.src} data-kind={typeof props.interval}"
    "    title={props.title}>{props.interval}</time> } };"
    "export const loaded = true;";

// The value "{1000}" in braces is evaluated and reaches the component as the number 1000. The
// second element has no interval, so its data-kind is "undefined" and it renders no text.
TEST(ReactorElements, AnElementRendersTheComponentOfItsModule) {
  reactor_page page("<div id=root><reactor src=\"clock.js\" type=\"Clock\" interval={1000}></reactor>"
                    "<reactor src=\"clock.js\" type=\"Clock\" id=\"second\" title='say \"hi\"'></reactor></div>",
                    {{"http://app/clock.js", clock_module}});
  EXPECT_EQ(page.tree("root"), "reactor[src=\"clock.js\"][type=\"Clock\"][interval=\"{1000}\"] "
                               "reactor#second[src=\"clock.js\"][type=\"Clock\"][title=\"say \\\"hi\\\"\"]")
      << "the mount waits for its queued event";
  page.settle();
  EXPECT_EQ(page.tree("root"),
            "time#clock[data-kind=\"number\"][data-src=\"clock.js\"](\"1000\") "
            "time#second[title=\"say &quot;hi&quot;\"][data-kind=\"undefined\"][data-src=\"clock.js\"]")
      << "a quoted value reaches the component with its entities as written";
  EXPECT_EQ(page.eval("imports"), "1") << "two elements naming one module import it once";
}

// Without a type the content itself is evaluated as markup with expressions: {1 + 1} becomes the
// text "2", the line breaks around the elements are dropped, and the results stand between the two
// paragraphs where the element was.
TEST(ReactorElements, ContentWithoutATypeTakesTheElementsPlace) {
  reactor_page page("<div id=root><p>before</p><reactor>\n  <b>one</b><i>{1 + 1}</i>\n</reactor><p>after</p></div>");
  page.settle();
  EXPECT_EQ(page.tree("root"), "p(\"before\") b(\"one\") i(\"2\") p(\"after\")");
}

// Four separate causes: a module that cannot be loaded, a type that is not defined, a type that is
// no name, and an attribute name with a colon. All are reported from one settle, so a failed mount
// does not hold up the ones after it.
TEST(ReactorElements, FailedMountsLeaveTheElementAndAreReported) {
  reactor_page page("<div id=root><reactor id=a src=\"missing.js\" type=\"Clock\"></reactor>"
                    "<reactor id=b type=\"Nowhere\"></reactor>"
                    "<reactor id=c type=\"Clock/>{globalThis.ran = 1}<Clock\"></reactor>"
                    "<reactor id=d type=\"p\" data:x=\"1\"></reactor></div>");
  page.settle();
  // Taken once and kept, because reading the report empties it and four checks need the same text.
  std::string reported = page.reported();
  EXPECT_NE(reported.find("reactor: module 'http://app/missing.js' not found"), std::string::npos) << reported;
  EXPECT_NE(reported.find("Nowhere"), std::string::npos) << reported;
  EXPECT_NE(reported.find("reactor: invalid type 'Clock/>{globalThis.ran = 1}<Clock'"), std::string::npos) << reported;
  EXPECT_NE(reported.find("reactor: invalid attribute name 'data:x'"), std::string::npos) << reported;
  // The type of element c contains an assignment that would run if the text were pasted into
  // source; it must be refused before anything is evaluated.
  EXPECT_EQ(page.eval("typeof globalThis.ran"), "undefined");
  for (const char* id : {"a", "b", "c", "d"}) EXPECT_TRUE(page.at(id)) << id;
}

// The counterpart of markup present at load, where braces are evaluated. Here the same notation
// must arrive as plain text, both in attributes and in content.
TEST(ReactorElements, MarkupInsertedLaterRunsNoScriptOfItsOwn) {
  reactor_page page("<div id=root><div id=host></div></div>", {{"http://app/clock.js", clock_module}});
  page.eval("globalThis.Echo = class Echo { render(props, kids) {"
            "  return <pre id='echo' data-n={typeof props.n} data-text={props.n}>{kids.length}:{kids[0]}</pre> } }");
  std::string markup = "<reactor type=\"Echo\" n=\"{globalThis.ran = 1}\">{globalThis.ran = 2}<b>x</b></reactor>";
  ASSERT_TRUE(page.at("host")->set_html(page.view.ptr(), tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size())));
  page.settle();
  // The attribute n is a string with its braces intact, and the content is a single kid, hence the
  // "1", whose text still holds the b tags unparsed.
  EXPECT_EQ(page.tree("host"),
            "pre#echo[data-text=\"{globalThis.ran = 1}\"][data-n=\"string\"](\"1\" \":\" \"{globalThis.ran = 2}<b>x</b>\")");
  EXPECT_EQ(page.eval("typeof globalThis.ran"), "undefined");
}

// In the classes cases strings are taken as they are and objects give the keys whose values are
// true. An array is treated like an object, so ['x'] adds its index 0, while null and 7 add
// nothing. An empty string in front leaves no trace, but one at the end leaves a trailing space,
// which the added bar makes visible. Errors thrown by getters pass through.
TEST(ReactorElements, TheReactorObjectAndClasses) {
  reactor_page page("<div id=root></div>");
  reactor_test::expect_evals(page, {
      {"var d = Object.getOwnPropertyDescriptor(globalThis, 'Reactor'); [d.writable, d.enumerable, d.configurable].join()",
       "false,false,true"},
      {"Object.getOwnPropertyNames(Reactor).join()", "isNode,tagOf,kidsOf,propsOf,cloneOf,classes,signal,computed,effect"},
      {"Reactor.classes('a', {b: true, c: 0}, null, ['x'], 7)", "a b 0"},
      {"[Reactor.classes(), Reactor.classes('', 'a'), Reactor.classes('a', '') + '|'].join(',')", ",a,a |"},
      {"Reactor.classes({[Symbol('s')]: 1})", "s"},
      {"try { Reactor.classes({get x() { throw new Error('getter') }}) } catch (e) { e.message }", "getter"},
  });
}

// The vnode is made in the opener's script context and handed over as a converted value; the
// second window then builds a document of its own from it, without any markup to load.
TEST(ReactorElements, AWindowGivenAVnodeBuildsItsDocumentFromIt) {
  reactor_page page("<div id=root></div>");
  JSContext* ctx = page.js();
  page.eval("var content = <html><body><p id='made'>{'hi'}</p></body></html>;");
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
  qjs::hvalue content = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "content"));
  tool::handle<script_test::serving_view> window(new script_test::serving_view());
  html::window_params params;
  // The parent is also where the new document gets its URL, as it has no source of its own.
  params.parent = page.view;
  params.content = qjs::js_to_value(ctx, content.get());
  ASSERT_TRUE(window->load_initial_document(params));
  html::document* d = window->get_document();
  ASSERT_TRUE(d);
  EXPECT_EQ(std::string(d->get_url().compose().c_str()), "http://app/page.htm") << "the opener's URL";
  // The body is a direct child of the document, so the html vnode became the document's root and
  // was not nested inside another one.
  EXPECT_EQ(dom_test::describe_children(d), "body(p#made(\"hi\"))");
  // This window does not belong to a reactor_page, whose destructor would unload it, so the test
  // has to do it.
  window->unload_document(true);
}

}  // namespace
}  // namespace reactor_test
