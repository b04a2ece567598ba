// The built-in attribute names in id order (the id is the position in this list).
#include <iterator>

#include "html/markup/attribute_names.h"
#include "html/markup/registry_lock.h"
#include "tool/lock.h"
#include "tool/containers/name_tree.h"

namespace html {

namespace {

// Fills the shared attribute-name tree with its first 127 names, so that the constants in the
// attribute enums hold. init_attribute_names walks the list from the top under the registry lock,
// and each new name takes the next number in the tree. No row states its id: moving a row silently
// changes ids, and a name listed twice would leave the rows after it one id too low.
const char* const builtin_attribute_names[] = {
    "UNKNOWN", "class", "style", "name", "id", "key", "href", "src", "sandbox", "width", "height",
    "target", "type", "lang", "forlang", "styleset", "background", "bgcolor", "vspace", "hspace",
    "border", "bordercolor", "cellpadding", "cellspacing", "fixedrows", "fixedcols", "fixedlayout",
    "align", "valign", "alt", "size", "value", "novalue", "placeholder", "noime", "color", "nowrap",
    "rowspan", "colspan", "flow", "minwidth", "minheight", "maxwidth", "maxheight", "face",
    "tabindex", "checked", "selected", "disabled", "readonly", "current", "anchor", "multiple",
    "label", "popup", "cols", "rows", "title", "titleid", "role", "prototype", "max", "maxvalue",
    "min", "minvalue", "step", "maxlength", "dir", "command", "start", "tooltip", "expanded",
    "collapsed", "visible", "hidden", "for", "at", "contenteditable", "rel", "aria-label",
    "aria-labelledby", "aria-describedby", "aria-description", "media", "rx", "ry", "r", "x", "y",
    "viewbox", "d", "x1", "y1", "x2", "y2", "cx", "cy", "fill", "fill-opacity", "fill-rule",
    "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin", "stroke-miterlimit",
    "stroke-dasharray", "stroke-dashoffset", "stroke-opacity", "marker", "marker-start",
    "marker-mid", "marker-end", "stop-color", "stop-opacity", "opacity", "text-anchor",
    "alignment-baseline", "dominant-baseline", "gradientunits", "offset", "gradienttransform",
    "transform", "points", "spellcheck", "as", "theme", "window-state",
};

// Catches a missing or an extra row, but not two swapped ones.
static_assert(std::size(builtin_attribute_names) == attribute::builtin_count);

}  // namespace

// Has to run before the first attribute_id_of call, since a name interned earlier would take id 0
// from "UNKNOWN".
void init_attribute_names() {
  tool::auto_lock guard(registry_lock());
  tool::name_tree& names = attribute_name_registry();
  // The tree counts from 1 and ids from 0: "class" becomes number 2, id 1.
  for (const char* name : builtin_attribute_names) names.intern(tool::chars(name));
}

}  // namespace html
