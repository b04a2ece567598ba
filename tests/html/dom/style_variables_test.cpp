// Style variables in property values, evaluated when the style is computed: custom properties
// and var() in both spellings, inheritance, fallbacks, chains, cycles, lists and the cascade.
#include <gtest/gtest.h>

#include <string>

#include "html/css/css_parser.h"
#include "html/css/element_context.h"
#include "html/dom/styled_page.h"
#include "html/style/matched_styles.h"
#include "html/style/style_prop_list.h"

namespace {

using dom_test::styled_page;

// Each row puts its rules in a page of its own and reads one property of the inner p back as text.
// In the row "a variable naming itself" the expected value is "undefined" and not 4px: --a is
// defined, only in terms of itself, so the fallback for a missing variable doesn't apply.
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
    // The inline style is added by looking for the word "attribute" in the row's name, so renaming
    // a row can change its markup. The one row that has it now gets --x: blue on the p, and blue
    // must win over the fallback red.
    std::string markup = std::string("<style>") + r.sheet + "</style><div id=outer><p id=p class='a b'" +
                         (std::string(r.name).find("attribute") != std::string::npos ? " style='--x: blue'" : "") +
                         ">x</p></div>";
    styled_page page(markup);
    // An unset property reads as "undefined" and a missing element as "no element p", so both
    // kinds of failure show up in the compared text.
    EXPECT_EQ(page.property("p", r.property), r.value);
  }
}

// Declarations parsed as a block of the page's document.
tool::handle<html::style_prop_list> variables_block(styled_page& page, const char16_t* text) {
  tool::handle<html::style_prop_list> list(new html::style_prop_list());
  // The text is only the inside of a block, so the closing brace that ends the declarations is
  // added here. The joined string has its own variable because the parser is given a slice of it
  // and reads from it until parse_declarations returns.
  tool::ustring block = tool::ustring(text) + tool::wchars(u"}");
  html::css_parser p(tool::string(), block.to_slice(), page.doc.ptr(), tool::string("test://page.htm"), 1);
  html::parse_declarations(p, list.ptr());
  return list;
}

TEST(StyleVariables, WholeStyleEntriesSetTheirVariablesFirst) {
  // Whole styles that carry only --x, as a computed style has it.
  styled_page page("<style>#lime { --x: lime } #red { --x: red }</style><p id=lime>a</p><p id=red>b</p><p id=p>c</p>");
  tool::handle<html::style> lime(new html::style()), red(new html::style());
  // Only the variables are copied out of the computed styles. The whole styles thus have no colour
  // of their own, and a coloured target must have got it by evaluating var(--x) in one of the
  // blocks.
  lime->vars = page.style_of(page.at("lime"))->vars;
  red->vars = page.style_of(page.at("red"))->vars;
  tool::handle<html::style_prop_list> reads = variables_block(page, u"color: var(--x)");
  tool::handle<html::style_prop_list> sets_and_reads = variables_block(page, u"--x: lime; color: var(--x)");
  tool::handle<html::style_prop_list> sets_red = variables_block(page, u"--x: red; color: var(--x)");
  struct row {
    const char* name;
    html::style_prop_bag* first;
    uint8_t first_origin;
    html::style_prop_bag* second;
    uint8_t second_origin;
  } rows[] = {
      {"a whole style after the block that reads its variable", reads.ptr(), 0, lime.ptr(),
       html::matched_styles::computed_origin},
      {"a whole style applied with every group before a block that sets the variable again", red.ptr(),
       html::matched_styles::code_origin, sets_and_reads.ptr(), 0},
      {"a whole style's variable overriding a block's own", sets_red.ptr(), 0, lime.ptr(),
       html::matched_styles::computed_origin},
  };
  // All three rows must end in lime. In the first the block that reads --x is added before the
  // style that defines it, so evaluating entries as they come would find no variable. In the
  // second the whole style says red and the later block lime; in the third the block says red and
  // the whole style, with computed_origin, lime.
  for (const row& r : rows) {
    html::matched_styles acc;
    acc.add(r.first, r.first_origin);
    acc.add(r.second, r.second_origin);
    tool::handle<html::style> target(new html::style());
    // The context uses the third paragraph, which neither rule of the page matches, so --x can
    // come only from the two entries added above.
    html::element_context ctx(page.view.ptr(), page.at("p"), page.doc.ptr());
    ctx.set_style(target.ptr());
    acc.apply(target.ptr(), &ctx, false);
    tool::value colour = html::get_style_property_by_name(*target, tool::chars("color"));
    EXPECT_EQ(dom_test::utf8(colour.to_string().to_slice()), "rgb(0,255,0)") << r.name;
  }
}

}  // namespace
