// Style variables in property values, evaluated when the style is computed: custom properties
// and var() in both spellings, inheritance, fallbacks, chains, cycles, lists and the cascade.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/styled_page.h"

namespace {

using dom_test::styled_page;

TEST(StyleVariables, DeclarationsAndWhatTheyGive) {
  struct row {
    const char* name;
    const char* sheet;  // rules over <div id=outer><p id=p class='a b'>
    const char* property;
    const char* value;
  } rows[] = {
      {"a custom property", "#p { --x: red; color: var(--x) }", "color", "rgb(255,0,0)"},
      {"the var() spelling of the name", "#p { var(x): blue; color: var(x) }", "color", "rgb(0,0,255)"},
      {"from an ancestor", "#outer { --x: 12px } #p { width: var(--x) }", "width", "12px"},
      {"the nearest definition wins", "#outer { --x: 12px } #p { --x: 3px; width: var(--x) }", "width", "3px"},
      {"a fallback for a missing variable", "#p { color: var(--missing, blue) }", "color", "rgb(0,0,255)"},
      {"a missing variable without fallback leaves the property unset", "#p { width: var(--missing) }", "width",
       "undefined"},
      {"a chain of variables", "#p { --a: var(--b); --b: 7px; height: var(--a) }", "height", "7px"},
      {"a cycle ends and leaves the property unset", "#p { --a: var(--b); --b: var(--a); height: var(--a) }", "height",
       "undefined"},
      {"a variable naming itself", "#p { --a: var(--a); height: var(--a, 4px) }", "height", "undefined"},
      {"a variable inside a list", "#p { --c: rgb(0,128,0); border: 1px solid var(--c) }", "border-top-color",
       "rgb(0,128,0)"},
      {"a list from a variable", "#p { --m: 1px 2px 3px 4px; margin: var(--m) }", "margin-left", "4px"},
      {"a colour function of a variable", "#p { --x: 255; color: rgb(var(--x), 0, 0) }", "color", "rgb(255,0,0)"},
      {"set by a later, more specific rule", ".a { color: var(--x) } .a.b { --x: lime } #outer { --x: red }", "color",
       "rgb(0,255,0)"},
      {"a block's own variable overridden by a later block", ".a { --x: red; color: var(--x) } .a.b { --x: lime }",
       "color", "rgb(0,255,0)"},
      {"the style attribute's own variable",
       "#p { color: var(--x, red) }", "color", "rgb(0,0,255)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string markup = std::string("<style>") + r.sheet + "</style><div id=outer><p id=p class='a b'" +
                         (std::string(r.name).find("attribute") != std::string::npos ? " style='--x: blue'" : "") +
                         ">x</p></div>";
    styled_page page(markup);
    EXPECT_EQ(page.property("p", r.property), r.value);
  }
}

}  // namespace
