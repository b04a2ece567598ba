// Element.prototype's own members in their order, with their kinds, lengths and enumerability:
// the order is what scripts see when they list the prototype.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xdomjs/script_view_fixture.h"

namespace {

// Compares the own members of Element.prototype with a fixed table, covering their names, order
// and form. A script in the page turns each property descriptor into one line of text, the test
// builds the same lines from the table, and the two texts must match exactly. Adding, removing,
// renaming or moving a member therefore needs the same change in the table. Symbol keys are
// gathered separately, since the engine lists them after the string keys wherever they were
// defined.
struct member_row {
  // A leading '[' marks a symbol key, written as its description in brackets. The test sorts rows
  // by that character, so a string member whose name began with it would land in the wrong group.
  const char* name;
  const char* shape;  // "method N", or "get" / "get/set", then " enumerable" when it is
};

// The row order is part of what is checked. A method's number is the length of its function
// object, so a change in declared parameters shows up here even when behavior stays the same.
const member_row element_members[] = {
    {"[Symbol.toStringTag]", "get enumerable"},
    {"className", "get/set enumerable"},
    {"getBoundingClientRect", "method 0"},
    {"offsetHeight", "get"},
    {"offsetLeft", "get"},
    {"offsetTop", "get"},
    {"offsetWidth", "get"},
    {"offsetBox", "get enumerable"},
    {"offsetParent", "get enumerable"},
    {"clientHeight", "get"},
    {"clientLeft", "get"},
    {"clientTop", "get"},
    {"clientWidth", "get"},
    {"clientBox", "get enumerable"},
    {"scrollLeft", "get/set"},
    {"scrollTop", "get/set"},
    {"scrollHeight", "get"},
    {"scrollWidth", "get"},
    {"scrollPosition", "get/set enumerable"},
    {"scrollSize", "get enumerable"},
    {"id", "get/set enumerable"},
    {"name", "get/set enumerable"},
    {"tag", "get enumerable"},
    {"tagName", "get enumerable"},
    {"innerHTML", "get/set"},
    {"outerHTML", "get/set"},
    {"uid", "get"},
    {"innerText", "get/set"},
    {"elementIndex", "get enumerable"},
    {"lang", "get enumerable"},
    {"value", "get/set enumerable"},
    {"firstElementChild", "get"},
    {"lastElementChild", "get"},
    {"nextElementSibling", "get"},
    {"previousElementSibling", "get"},
    {"childElementCount", "get"},
    {"childElement", "method 1"},
    {"children", "get"},
    {"options", "get"},
    {"style", "get"},
    {"elementStyle", "get"},
    {"state", "get"},
    {"elementState", "get"},
    {"appendChild", "method 1"},
    {"insertBefore", "method 2"},
    {"insertAfter", "method 2"},
    {"swapWith", "method 1"},
    {"unwrapElement", "method 0"},
    {"wrapNodes", "method 3"},
    {"removeChild", "method 1"},
    {"replaceChild", "method 2"},
    {"replaceChildren", "method 1"},
    {"replaceWith", "method 1"},
    {"childNodes", "get"},
    {"addEventListener", "method 3"},
    {"removeEventListener", "method 3"},
    {"dispatchEvent", "method 2"},
    {"postEvent", "method 1"},
    {"requestPaint", "method 0"},
    {"elementFromPoint", "method 3"},
    {"insertAdjacentHTML", "method 2"},
    {"querySelector", "method 1"},
    {"querySelectorAll", "method 1"},
    {"closest", "method 1"},
    {"matches", "method 1"},
    {"getElementsByClassName", "method 1"},
    {"getElementsByTagName", "method 1"},
    {"getElementsByName", "method 1"},
    {"getAttribute", "method 1"},
    {"getAttributeNames", "method 0"},
    {"removeAttribute", "method 1"},
    {"setAttribute", "method 2"},
    {"classList", "get"},
    {"hasAttributes", "method 0"},
    {"hasAttribute", "method 1"},
    {"attributes", "get"},
    {"disabled", "get/set enumerable"},
    {"readonly", "get/set enumerable"},
    {"checked", "get/set enumerable"},
    {"width", "get/set"},
    {"height", "get/set"},
    {"getContext", "method 1"},
    {"canvasUpdate", "method 1"},
    {"click", "method 0"},
    {"focus", "method 0"},
    {"src", "get/set"},
    {"scrollTo", "method 2"},
    {"scrollBy", "method 2"},
    {"scrollIntoView", "method 1"},
    {"$", "method 1"},
    {"$$", "method 1"},
    {"$p", "method 1"},
    {"$o", "method 1"},
    {"$is", "method 1"},
    {"xcall", "method 2"},
    {"post", "method 2"},
    {"on", "method 3"},
    {"off", "method 1"},
    {"once", "method 3"},
    {"queryCommand", "method 2"},
    {"execCommand", "method 3"},
    {"onGlobalEvent", "method 2"},
    {"offGlobalEvent", "method 1"},
    {"timer", "method 2"},
    {"clear", "method 0"},
    {"content", "method 1"},
    {"prepend", "method 1"},
    {"append", "method 2"},
    {"patch", "method 2"},
    {"componentUpdate", "method 1"},
    {"paintBackground", "get/set enumerable"},
    {"paintContent", "get/set enumerable"},
    {"paintForeground", "get/set enumerable"},
    {"paintOutline", "get/set enumerable"},
    {"popupAt", "method 3"},
    {"popupFor", "method 3"},
    {"popup", "method 2"},
    {"takeOff", "method 1"},
    {"animate", "method 3"},
    {"replaceContent", "method 2"},
    {"morphContent", "method 2"},
    {"selection", "get enumerable"},
    {"window", "get enumerable"},
    {"signal", "method 1"},
    {"rangeFromPoint", "method 2"},
    {"box", "method 3"},
    {"flushPaint", "method 0"},
    {"ownerElement", "get/set enumerable"},
};

TEST(ElementMemberTable, PrototypeListsEveryMemberInOrder) {
  // An empty body is enough, because the script reads the prototype and touches no element of the
  // page.
  script_test::scripted_page page("<html><body></body></html>");
  // The presence of value in the descriptor tells a method from an accessor, and reading the
  // descriptor avoids calling a getter on the prototype, where there is no element to answer. The
  // constructor key is filtered out and has no row. The enumerable suffix belongs to the accessor
  // branch alone; a method contributes just its length. For example, an accessor with a setter
  // that is enumerable gives "id: get/set enumerable", and a method of one parameter gives
  // "matches: method 1".
  std::string listed = page.eval(
      "Reflect.ownKeys(Element.prototype).filter(k => k !== 'constructor').map(k => {"
      "  const d = Object.getOwnPropertyDescriptor(Element.prototype, k);"
      "  const name = typeof k === 'symbol' ? '[' + k.description + ']' : k;"
      "  const shape = 'value' in d ? 'method ' + d.value.length"
      "                             : (d.set ? 'get/set' : 'get') + (d.enumerable ? ' enumerable' : '');"
      "  return name + ': ' + shape; }).join('\\n')");
  // Scripts list the string names in table order, then the symbol that the table puts first.
  std::string expected, symbols;
  // Builds both groups in one pass, keeping the table's order within each.
  for (const member_row& row : element_members) {
    std::string& to = row.name[0] == '[' ? symbols : expected;
    to += std::string(row.name) + ": " + row.shape + '\n';
  }
  // Moves the symbol rows behind the string rows, matching the order Reflect.ownKeys defines.
  // Without this, the first table row would be expected first while the script reports it last.
  expected += symbols;
  // Every row was ended with a newline, but join puts one between lines and none after the last.
  // The table has rows, so there is a character to remove.
  expected.pop_back();
  // One comparison of the whole text, so a shifted member is shown with its neighbors in the
  // failure output.
  EXPECT_EQ(listed, expected);
}

}  // namespace
