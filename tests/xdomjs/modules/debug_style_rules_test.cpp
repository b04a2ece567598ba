// "@debug"'s getStyleRulesOfElement: the rules and the used style agree with the style dump
// (the element's matched rules and its style's description) leaf by leaf, colours and lengths
// turned into texts; a framed document's element is styled by its own sheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/style/style.h"
#include "support/source_tree.h"
#include "xdomjs/modules/debug_page.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using script_test::debug_page;

constexpr char styled_markup[] =
    "<html><head><style>#x { color: blue } p { color: red; margin: 1em 2px; var(w): 12px; var(c): #0f0 }"
    " div p { width: length(w); height: length(--none, 3px); background-color: color(c);"
    " outline-color: morph(red, opacity: 50%) }</style></head>"
    "<body><div><p#x style=\"color: olive\">a</p></div><ul><li>b</li></ul></body></html>";

// The dump of an element as a script value: {rules, used}.
void put_dump(debug_page& page, html::element* e) {
  tool::value rules, used;
  ASSERT_TRUE(e->matched_style_rules(page.view.ptr(), rules));
  e->get_style(page.view.ptr())->definition(used);
  tool::value dump = tool::value::make_map();
  dump.set_map_item(tool::value::make_symbol(u"rules"), rules);
  dump.set_map_item(tool::value::make_symbol(u"used"), used);
  JSValue global = JS_GetGlobalObject(page.js());
  JS_SetPropertyStr(page.js(), global, "dump", qjs::value_to_js(page.js(), dump));
  JS_FreeValue(page.js(), global);
}

// Same keys in the same order and the same leaves, where a colour or length object of the dump
// is a string and other objects read the same; answers the path of the first difference, empty when none.
constexpr char agree_script[] =
    "globalThis.agree = (want, got, at = '') => {"
    "  if (want !== null && typeof want === 'object') {"
    "    const plain = Array.isArray(want) || Object.getPrototypeOf(want) === Object.prototype;"
    "    if (want instanceof Length || want instanceof Color)"
    "      return typeof got === 'string' && got !== '' ? '' : at + ' ' + got;"
    "    if (!plain) return String(want) === String(got) ? '' : at + ' ' + want + ' / ' + got;"
    "    if (got === null || typeof got !== 'object') return at + ' not a tree';"
    "    const keys = Object.keys(want);"
    "    if (keys.join() !== Object.keys(got).join()) return at + ' keys ' + keys + ' / ' + Object.keys(got);"
    "    for (const k of keys) { const d = agree(want[k], got[k], at + '.' + k); if (d) return d; }"
    "    return '';"
    "  }"
    "  return want === got ? '' : at + ' ' + want + ' / ' + got;"
    "};";

void collect(html::element* e, std::vector<html::element*>& out) {
  out.push_back(e);
  for (const auto& child : e->children)
    if (child->is_element()) collect(static_cast<html::element*>(child.ptr()), out);
}

// Every element of the page against its dump; answers the elements that disagree.
std::string disagreements(debug_page& page) {
  page.eval(agree_script);
  std::string out;
  std::vector<html::element*> all;
  collect(page.doc.ptr(), all);
  EXPECT_GT(all.size(), 5u);
  for (html::element* e : all) {
    JSValue global = JS_GetGlobalObject(page.js());
    JS_SetPropertyStr(page.js(), global, "subject", qjs::element_to_js(page.js(), e));
    JS_FreeValue(page.js(), global);
    page.eval("globalThis.got = D.getStyleRulesOfElement(subject)");
    put_dump(page, e);
    std::string d = page.eval("agree(dump.rules, got.appliedStyleRules, 'rules') ||"
                              " agree(dump.used, got.usedStyleProperties, 'used')");
    if (!d.empty()) out += page.eval("D.getUIDofElement(subject)") + ": " + d + "\n";
  }
  return out;
}

TEST(DebugStyleRules, AgreeWithTheStyleDump) {
  debug_page small(styled_markup);
  EXPECT_EQ(disagreements(small), "");
  // A page of the documentation set with its own style sheet.
  tool::handle<script_test::serving_view> host(new script_test::serving_view());
  host->folders["http://doc/"] = "/usr/share/debian-reference/";
  std::string markup = read_file("/usr/share/debian-reference/apa.en.html");
  ASSERT_FALSE(markup.empty()) << "the set-up installs debian-reference-en";
  debug_page real(markup, "http://doc/apa.en.html", host.ptr());
  EXPECT_EQ(real.eval("D.getStyleRulesOfElement(document.body).appliedStyleRules"
                      ".some(r => r.file.endsWith('debian-reference.css'))"),
            "true");
  EXPECT_EQ(disagreements(real), "");
}

TEST(DebugStyleRules, ColoursAndLengthsAsTexts) {
  debug_page page(styled_markup);
  page.eval("globalThis.r = D.getStyleRulesOfElement(document.getElementById('x'));"
            "globalThis.own = r.appliedStyleRules.filter(x => x.file === 'http://app/page.htm');"
            "globalThis.u = r.usedStyleProperties");
  script_test::expect_evals(page, {
      {"Object.keys(r).join()", "appliedStyleRules,usedStyleProperties"},
      {"own.map(x => x.type + ' ' + x.selector + ' ' + x.lineNo).join('; ')",
       "style-rule p 1; style-rule div p 1; style-rule #x 1"},
      {"own[0].properties.color + ' ' + own[0].properties.margin.join(' ')", "rgb(255,0,0) 1em 2px"},
      {"Object.values(own[1].properties).join('; ')",
       "length(w); length(\"--none\",3px); color(c); morph(rgb(255,0,0),opacity:50%)"},
      {"[u.color, u.width, u.height, u['background-color'], u['outline-color'], u['margin-top']].join('; ')",
       "rgb(128,128,0); 12px; 3px; rgb(0,255,0); rgba(255,0,0,49%); 1em"},
      {"typeof u['font-weight'] + ' ' + u.display", "number block"},
  });
}

TEST(DebugStyleRules, NonElementsAndADetachedElement) {
  debug_page page(styled_markup);
  script_test::expect_evals(page, {
      {"[D.getStyleRulesOfElement(), D.getStyleRulesOfElement(null), D.getStyleRulesOfElement(undefined)].join()",
       ",,"},
      {"try { D.getStyleRulesOfElement({}) } catch (e) { e.message }", "Element expected"},
      {"try { D.getStyleRulesOfElement(document.createTextNode('t')) } catch (e) { e.message }", "Element expected"},
      {"D.getStyleRulesOfElement.length + ' ' + Object.keys(D).length", "1 20"},
      {"const loose = D.getStyleRulesOfElement(document.createElement('p'));"
       "Array.isArray(loose.appliedStyleRules) + ' ' + typeof loose.usedStyleProperties", "true object"},
  });
}

class DebugStyleRulesWindow : public ScriptWindowFixture {};

// The frame's element is matched against the framed document's sheet, not the caller's.
TEST_F(DebugStyleRulesWindow, AnElementOfAFramedDocument) {
  open_page("<html><head><style>p { color: red }</style></head><body><frame id=f></frame><script>"
            "const f = document.getElementById('f'); const D = evalModule('export * from \"@debug\"');"
            "</script></body></html>");
  expect_cases({{"f.frame.loadHtml('<html><head><style>p { color: blue }</style></head><body><p>h</p></body></html>',"
                 " 'h.htm')",
                 "true"}});
  settle();
  expect_cases({
      {"const r = D.getStyleRulesOfElement(f.frame.document.querySelector('p'));"
       "r.appliedStyleRules.filter(x => x.file.endsWith('h.htm')).map(x => x.properties.color).join() + ' ' +"
       " r.appliedStyleRules.some(x => x.file.endsWith('page.htm')) + ' ' + r.usedStyleProperties.color",
       "rgb(0,0,255) false rgb(0,0,255)"},
  });
}

}  // namespace
