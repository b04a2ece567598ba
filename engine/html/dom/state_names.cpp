// The state names: one row per bit, and the selector parser's name constants, built once at
// start-up in the order of the parser's list.
#include "html/dom/state_names.h"

#include <iterator>

#include "tool/startup.h"

namespace html {
namespace {

// Two tables serve two lookups. State bits index a constant table directly, so state_name_of works
// at any time. Selector names start as plain literals and become strings only when
// build_pseudo_class_names runs; pseudo_class_name reads those strings between that call and
// release_pseudo_class_names, and answers with an empty string otherwise. The two tables are
// ordered independently, so an index into one means nothing in the other: focus is bit 3 in the
// first and entry 4 in the second.
constexpr state_name no_name{nullptr, nullptr, nullptr};

// The row number is the bit number, so a bit without a name still needs its no_name row. Dropping
// one would shift the later rows down and still compile, as the missing last row would be filled
// with nulls.
constexpr state_name names[64] = {
    {"link", nullptr, "link"},
    {"hover", nullptr, "hover"},
    {"active", nullptr, "active"},
    {"focus", nullptr, "focus"},
    {"visited", nullptr, "visited"},
    {"current", nullptr, "current"},
    {"checked", nullptr, "checked"},
    {"disabled", nullptr, "disabled"},
    {"readonly", "read-only", "readonly"},
    {"expanded", nullptr, "expanded"},
    {"collapsed", nullptr, "collapsed"},
    {"incomplete", nullptr, "incomplete"},
    {"animating", nullptr, "animating"},
    {"focusable", nullptr, "focusable"},
    {"anchor", nullptr, "anchor"},
    {"synthetic", nullptr, "synthetic"},
    {"owns-popup", nullptr, "ownspopup"},
    {"tab-focus", nullptr, "tabfocus"},
    {"empty", nullptr, "empty"},
    {"busy", nullptr, "busy"},
    {"drag-over", nullptr, "dragover"},
    {"drop-target", nullptr, "droptarget"},
    no_name,
    no_name,
    {"drag-source", nullptr, "dragsource"},
    {"drop-marker", nullptr, "dropmarker"},
    {nullptr, nullptr, "pressed"},
    {"popup", nullptr, "popup"},
    {"ltr", nullptr, "isltr"},
    {"rtl", nullptr, "isrtl"},
    {"ready", nullptr, "ready"},
    {"unchecked", nullptr, "unchecked"},
    {"invalid", nullptr, "invalid"},
    no_name,  // focusable by default
    no_name,  // never focusable
    {"selected", nullptr, "selected"},
    no_name, no_name, no_name, no_name, no_name, no_name, no_name, no_name, no_name,  // 36-44
    no_name, no_name, no_name, no_name, no_name, no_name, no_name, no_name, no_name,  // 45-53
    {"blur-behind", nullptr, "blurbehind"},
    {"window-root", nullptr, "windowroot"},
    {"owns-focus", nullptr, "ownsfocus"},
    {"content-non-editable", nullptr, "contentnoneditable"},
    {"content-editable", nullptr, "contenteditable"},
    {"node", nullptr, "node"},
    no_name,  // left out of the tab order
    {"has-children", nullptr, "haschildren"},
    {"has-child", nullptr, "haschild"},
    {"root", nullptr, nullptr},  // the element is a document
};

// Each text must stand at the place of its pseudo_class enumerator, since the build copies by
// index: "visited" is entry 3, as pseudo_class::visited is 3.
constexpr const char* pseudo_class_texts[] = {
    "link", "hover", "active", "visited", "focus", "owns-focus", "tab-focus", "popup", "current",
    "checked", "selected", "unchecked", "disabled", "expanded", "collapsed", "incomplete", "invalid",
    "animating", "focusable", "read-only", "readonly", "empty", "anchor", "synthetic", "owns-popup",
    "node", "busy", "not", "root", "window-root", "blur-behind", "has-child", "has-children",
    "has-child-of-type", "has-children-of-type", "has", "only-of-type", "first-of-type",
    "last-of-type", "only-child", "drag-over", "drop-target", "drag-source", "drop-marker",
    "content-editable", "content-non-editable", "has-bound-attributes", "first-child", "last-child",
    "nth-child", "nth-last-child", "rtl", "ltr", "lang", "theme", "before", "after", "shade",
    "marker", "ready",
};
// Catches an entry added on one side only; two swapped entries still pass.
static_assert(std::size(pseudo_class_texts) == size_t(pseudo_class::count));

struct name_constants {
  tool::string texts[size_t(pseudo_class::count)];
};
// constinit makes the slot itself ready before any dynamic initializer runs, so is_built can be
// asked that early.
constinit tool::startup::slot<name_constants> pseudo_class_constants;

}  // namespace

// A bit of 64 or more gets the all-null row instead of reading past the table.
const state_name& state_name_of(unsigned bit) { return bit < 64 ? names[bit] : no_name; }

const tool::string& pseudo_class_name(pseudo_class which) {
  // The result is a reference, so the empty answer needs an object that outlives the call.
  static const tool::string none;
  if (!pseudo_class_constants.is_built() || which >= pseudo_class::count) return none;
  return pseudo_class_constants.get().texts[size_t(which)];
}

void build_pseudo_class_names() {
  // The strings must exist before the loop assigns to them.
  pseudo_class_constants.build();
  for (size_t i = 0; i < std::size(pseudo_class_texts); ++i)
    pseudo_class_constants.get().texts[i] = pseudo_class_texts[i];
}

void release_pseudo_class_names() { pseudo_class_constants.release(); }

}  // namespace html
