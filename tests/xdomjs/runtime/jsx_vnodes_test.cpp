// JSX in a document's script context: virtual nodes and the Reactor functions that read them,
// character references through the entity hook and the document's entities, vnode keys, the
// JSX state kept per context, bad input, and the standard subset against esbuild's transform.
#include "xdomjs/runtime/vnode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "xdomjs/script_view_fixture.h"
#include "support/source_tree.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

TEST(JsxVnodes, TheReactorFunctionsTellAndReadVnodes) {
  scripted_page page("<html><body></body></html>");
  // The rows below share this context, so v and Comp stay visible to them, as do the w and s that
  // rows declare themselves.
  page.eval("function Comp() {}; var v = <p a='1'>a{1}<b/></p>;");
  // A vnode is told from a plain array of the same shape, and it stops being one when its length
  // changes, even if the length is set back to 3 after a write at index 5. Null props and kids are
  // accepted, and a proxy of an array counts as kids, while a string, a number as props or a
  // missing argument does not. Joining shows null and undefined alike as empty text, hence the
  // separate typeof row.
  expect_evals(page, {
      {"Reactor.isNode(<p/>) && Reactor.isNode(<>x</>) && Reactor.isNode(<Comp/>)", "true"},
      {"Reactor.isNode(['p', {}, []]) || Reactor.isNode() || Reactor.isNode(null)", "false"},
      {"Reactor.isNode(JSX('p', {}, [], 4)) || Reactor.isNode(JSX('p', 1, []))", "false"},
      {"Reactor.isNode(JSX('p', {}, 'kids')) || Reactor.isNode(JSX('p', {}))", "false"},
      {"Reactor.isNode(JSX('p', null, null)) && Reactor.isNode(JSX('p', {}, new Proxy([], {})))", "true"},
      {"var w = <p/>; w.push(1); Reactor.isNode(w) + ' ' + w.length", "false 4"},
      {"var s = <p/>; s[5] = 1; s.length = 3; Reactor.isNode(s)", "false"},
      {"Reactor.tagOf(<Comp/>) === Comp && Reactor.tagOf(<>x</>) === ''", "true"},
      {"JSON.stringify(Reactor.kidsOf(v))", "[\"a\",1,[\"b\",{},[]]]"},
      {"Reactor.isNode(Reactor.kidsOf(v)[2])", "true"},
      {"[Reactor.propsOf(JSX('p', null, null)), Reactor.kidsOf(JSX('p', null, null))].join()", ","},
      {"typeof Reactor.propsOf(JSX('p', null, null))", "undefined"},
      {"try { Reactor.tagOf(['p', {}, []]) } catch (e) { e.name + ': ' + e.message }", "TypeError: not VNode"},
      {"try { Reactor.cloneOf() } catch (e) { e.message }", "not VNode"},
      {"[Reactor.propsOf.length, Reactor.cloneOf.length, JSX.length, JSX.name].join()", "1,3,3,JSX"},
  });
}

TEST(JsxVnodes, CloneOfKeepsTheKeyAndCopiesOnlyWhatItChanges) {
  scripted_page page("<html><body></body></html>");
  page.eval("var v = <li key='k' id='a'>x</li>;");
  // The clone keeps key 'k' although 'other' is given, while id changes from 'a' to 'b' in a copy
  // and the source keeps 'a'. Parts that are not replaced are the same objects as in the source,
  // so a later write to them shows in both nodes. Null props come out as an empty object, null
  // kids stay null, and an exception from a getter in the given props reaches the caller.
  expect_evals(page, {
      {"var c = Reactor.cloneOf(v, {key: 'other', id: 'b'}); JSON.stringify(c)",
       "[\"li\",{\"key\":\"k\",\"id\":\"b\"},[\"x\"]]"},
      {"Reactor.isNode(c) && Reactor.propsOf(v).id === 'a' && Reactor.kidsOf(c) === Reactor.kidsOf(v)", "true"},
      {"var d = Reactor.cloneOf(v, undefined, [1, 2]); Reactor.propsOf(d) === Reactor.propsOf(v)", "true"},
      {"JSON.stringify(Reactor.kidsOf(d))", "[1,2]"},
      {"Reactor.cloneOf(v) !== v && Reactor.propsOf(Reactor.cloneOf(v)) === Reactor.propsOf(v)", "true"},
      {"JSON.stringify(Reactor.cloneOf(JSX('p', null, null), {a: 1}))", "[\"p\",{\"a\":1},null]"},
      {"JSON.stringify(Reactor.cloneOf(JSX('p', null, null)))", "[\"p\",{},null]"},
      {"var f = <p/>; Object.freeze(Reactor.propsOf(f));"
       "try { Reactor.cloneOf(f, {get x() { throw new RangeError('getter') }}) } catch (e) { e.message }",
       "getter"},
  });
}

TEST(JsxVnodes, KeysFollowIdKeyValueAndName) {
  scripted_page page("<html><body></body></html>");
  // The first usable one of id, key, value and name wins. Value counts for option and button, in
  // either letter case of the tag, but not for input: value 7 alone gives an empty key there, and
  // with name 'n' the key is "n". An empty or undefined id is passed over, a null id becomes the
  // text "null", and the number 0 is a key like others. What is no vnode has the empty key.
  struct {
    const char* vnode;
    const char* key;
  } cases[] = {
      {"<option value={7}/>", "7"},          {"JSX('OPTION', {value: 'v'}, [])", "v"},
      {"<button value='b' name='n'/>", "b"}, {"<input value={7}/>", ""},
      {"<input value={7} name='n'/>", "n"},  {"<p id='a' key='b'/>", "a"},
      {"<p id='' key='b'/>", "b"},           {"<p id={null}/>", "null"},
      {"<p id={undefined} key={0}/>", "0"},  {"JSX('p', null, null)", ""},
      {"['p', {id: 'x'}, []]", ""},          {"'text'", ""},
  };
  for (const auto& c : cases) {
    // The value itself is needed here, not its text as page.eval gives it. The test owns it and
    // frees it once the key is read; the assertion may return before that, because an exception
    // marker holds no reference.
    JSValue v = page.ctx->eval_script(tool::chars(c.vnode), "key.js");
    ASSERT_FALSE(JS_IsException(v)) << c.vnode;
    tool::ustring key = qjs::vnode_key(page.js(), v);
    EXPECT_EQ(tool::string::construct_from_wide(key.to_slice()).c_str(), std::string(c.key)) << c.vnode;
    JS_FreeValue(page.js(), v);
  }
}

TEST(JsxVnodes, CharacterReferencesUseTheTableThenTheDocument) {
  scripted_page page("<html><body></body></html>");
  page.doc->define_entity("brand", tool::ustring(u"Velko"));
  // References without a semicolon and names that neither source knows stay as written. Code point
  // 128512 lies above U+FFFF, so it takes two UTF-16 units and the length is 2. In the last row
  // the brace ends the text before any semicolon comes, giving the kids "&amp" and 1.
  expect_evals(page, {
      {"<p>&amp;&lt;&copy;&hearts;</p>[2][0]", "&<©♥"},
      {"<p>&brand; &nope; &a; &#65;&#x42;</p>[2][0]", "Velko &nope; &a; AB"},
      {"<p>&#128512;</p>[2][0].length", "2"},
      {"<p>a & b &amp</p>[2][0]", "a & b &amp"},
      {"<p>&amp{1}</p>[2].join('|')", "&amp|1"},
  });
}

TEST(JsxVnodes, EachContextKeepsItsOwnJsxState) {
  scripted_page first("<html><body></body></html>");
  scripted_page second("<html><body></body></html>");
  // An element calls whatever the context's global JSX is at that time, and an @ string goes
  // through JSX_translateText when there is one. Both pages are alive together, so state shared
  // between them would show up in the second.
  first.eval("JSX = (t, p, k) => 'mine:' + t; JSX_translateText = t => t.toUpperCase()");
  expect_evals(first, {{"<p/>", "mine:p"}, {"@'save'", "SAVE"}});
  expect_evals(second, {{"Reactor.isNode(<p/>)", "true"}, {"@'save'", "save"}, {"typeof JSX_translateText", "undefined"}});
}

TEST(JsxVnodes, ATextHookThatFailsIsReportedAndTheTextKept) {
  scripted_page page("<html><body></body></html>");
  // Two ways to fail: the hook throws, or it returns an object instead of a string. Either way the
  // script goes on with the untranslated text.
  expect_evals(page, {
      {"JSX_translateText = () => { throw new Error('hook failed') }; @'Open'", "Open"},
      {"JSX_translateText = () => ({}); <p @>Close</p>[2][0]", "Close"},
  });
  EXPECT_NE(page.view->sink->all().find("hook failed"), std::string::npos) << page.view->sink->all();
}

TEST(JsxVnodes, BadSourceGivesSyntaxErrors) {
  scripted_page page("<html><body></body></html>");
  std::string deep;
  // The nesting is deep enough to use up the native stack of a recursive parser that sets no
  // limit, so this source has to end in an error instead of a crash.
  for (int i = 0; i < 100000; ++i) deep += "<b>";
  const std::string cases[] = {
      std::string("<p>\xff</p>"), std::string("<p>\xe2\x82</p>"), std::string("<p>a"), std::string("<p"),
      std::string("<p>{</p>"), deep,
  };
  for (const std::string& source : cases) {
    std::string result = page.eval(source.c_str());
    // A search backwards from position 0 can match only at the start, so this tests the prefix and
    // leaves the message open.
    EXPECT_EQ(result.rfind("SyntaxError", 0), 0u) << source.substr(0, 40) << ": " << result;
  }
  // The page still evaluates after the failed sources.
  EXPECT_EQ(page.eval("<p>&</p>[2][0] + (<p>ok</p>)[2][0]"), "&ok");
  // a run of ampersands longer than a reference name stays as written
  EXPECT_EQ(page.eval(("(<p>" + std::string(300, '&') + ";</p>)[2][0].length").c_str()), "301");
}

// The oracle's trees, one JSON text a line.
std::string run_oracle() {
  // Error output is merged into the trees, so a failing node or script appears as a mismatched
  // line in the test's message. The single quotes hold as long as no path contains one.
  std::string command = std::string("node '") + test_source_path("xdomjs/fixtures/jsx_oracle.cjs") + "' '" +
                        VELKO_ESBUILD_DIR + "' '" + test_source_path("xdomjs/fixtures/jsx_standard.txt") + "' '" +
                        test_source_path("xdomjs/fixtures/jsx_standard_scope.js") + "' 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // Empty output makes the caller fail at its first fixture.
  if (!pipe) return out;
  std::array<char, 4096> chunk;
  while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
  pclose(pipe);
  return out;
}

TEST(JsxOracle, TheStandardSubsetBuildsWhatEsbuildBuilds) {
  std::istringstream expected(run_oracle());
  std::istringstream fixtures(read_file(test_source_path("xdomjs/fixtures/jsx_standard.txt")));
  scripted_page page("<html><body></body></html>");
  // The oracle is given this same scope file. It has to run first, because the fixtures are
  // evaluated in the context it sets up.
  page.eval(read_file(test_source_path("xdomjs/fixtures/jsx_standard_scope.js")).c_str());
  std::string fixture, tree;
  int compared = 0;
  // Fixtures and trees are paired by position alone. Blank fixture lines take no tree, so the
  // oracle must print none for them; one line too many would shift every later pair.
  while (std::getline(fixtures, fixture)) {
    if (fixture.empty()) continue;
    ASSERT_TRUE(std::getline(expected, tree)) << "the oracle stopped before " << fixture;
    EXPECT_EQ(page.eval(("JSON.stringify(" + fixture + ")").c_str()), tree) << fixture;
    ++compared;
  }
  // With an unreadable or empty fixture file the loop would compare nothing and pass, so a least
  // number is required.
  EXPECT_GE(compared, 25);
}

}  // namespace
