// The built-in CSS property names in id order (the id is the position in this list), each with
// its change-impact class.
#include <iterator>

#include "html/markup/css_property_names.h"
#include "html/markup/registry_lock.h"
#include "tool/lock.h"

namespace html {

namespace {

// Loads the shared property registry with 248 names and their impact classes, from which
// css_property_impact_class later answers. init_css_property_names passes each row to
// register_css_property, which interns the name, grows the class array to match and then stores
// the row's class at the new id. No row states its id: it follows from the order of the calls, and
// the css_property enum repeats some of those positions as constants. Table and enum therefore
// have to change together.
struct builtin_property {
  // Matched by exact case: a row spelled "Display" would be a property of its own, and a lookup of
  // "display" would not find it.
  const char* name;
  // The table uses 0, 2, 4 and 5. Class 0 is also what a name gets when a lookup first adds it,
  // and what an id outside the table answers, so the popup rows with 0 cannot be told from those
  // by class alone.
  int32_t impact_class;
};

// "height" is row 43 and "width" row 44, matching id_height and id_width. With a row added at the
// top, "max-width" would move from 42 to 43 and id_height would name it, yet the code would
// compile once builtin_count was raised. A new property appended after "zoom" takes id 248 and
// leaves the existing ids alone.
const builtin_property builtin_properties[] = {
    {"direction", 5}, {"display", 5}, {"visibility", 5}, {"layer", 2}, {"clear", 5}, {"float", 5},
    {"color", 2}, {"font", 5}, {"font-family", 5}, {"font-size", 5}, {"font-style", 5},
    {"font-variant", 5}, {"font-variant-ligatures", 5}, {"font-variant-caps", 5},
    {"font-weight", 5}, {"font-rendering-mode", 5}, {"letter-spacing", 4}, {"line-height", 4},
    {"baseline-shift", 4}, {"text-align", 5}, {"text-decoration", 2}, {"text-decoration-style", 2},
    {"text-decoration-line", 2}, {"text-decoration-color", 2}, {"text-decoration-thickness", 2},
    {"text-indent", 5}, {"text-overflow", 5}, {"text-shadow", 2}, {"text-transform", 5},
    {"white-space", 5}, {"text-wrap", 5}, {"word-wrap", 5}, {"word-break", 5}, {"tab-size", 5},
    {"text-selection-color", 2}, {"text-selection-background-color", 2},
    {"text-selection-caret-color", 2}, {"text-selection", 2}, {"content-isolate", 2},
    {"min-height", 5}, {"min-width", 5}, {"max-height", 5}, {"max-width", 5}, {"height", 5},
    {"width", 5}, {"size", 5}, {"box-sizing", 5}, {"clip-box", 2}, {"vertical-align", 5},
    {"content-vertical-align", 5}, {"horizontal-align", 5}, {"content-horizontal-align", 5},
    {"background", 2}, {"background-attachment", 2}, {"background-color", 2},
    {"background-image", 2}, {"background-position", 2}, {"background-position-top", 2},
    {"background-position-left", 2}, {"background-position-right", 2},
    {"background-position-bottom", 2}, {"background-repeat", 2}, {"background-offset", 2},
    {"background-offset-top", 2}, {"background-offset-left", 2}, {"background-offset-right", 2},
    {"background-offset-bottom", 2}, {"background-size", 2}, {"background-width", 2},
    {"background-height", 2}, {"background-clip", 2}, {"background-image-frame", 2},
    {"background-blend-mode", 2}, {"border", 4}, {"border-bottom", 4}, {"border-bottom-color", 2},
    {"border-bottom-style", 2}, {"border-bottom-width", 5}, {"border-collapse", 5},
    {"border-color", 2}, {"border-left", 4}, {"border-left-color", 2}, {"border-left-style", 2},
    {"border-left-width", 4}, {"border-right", 4}, {"border-right-color", 2},
    {"border-right-style", 2}, {"border-right-width", 4}, {"border-style", 2}, {"border-top", 4},
    {"border-top-color", 2}, {"border-top-style", 2}, {"border-top-width", 4}, {"border-width", 4},
    {"margin", 4}, {"margin-bottom", 4}, {"margin-left", 4}, {"margin-right", 4}, {"margin-top", 4},
    {"margin-inline", 4}, {"margin-inline-start", 4}, {"margin-inline-end", 4}, {"padding", 4},
    {"padding-bottom", 4}, {"padding-left", 4}, {"padding-right", 4}, {"padding-top", 4},
    {"padding-inline", 4}, {"padding-inline-start", 4}, {"padding-inline-end", 4},
    {"list-style", 2}, {"list-style-image", 2}, {"list-style-position", 2}, {"list-style-type", 2},
    {"list-marker-color", 2}, {"list-marker-size", 2}, {"list-marker-style", 2}, {"overflow", 4},
    {"overflow-x", 4}, {"overflow-y", 4}, {"overscroll-behavior", 2}, {"overscroll-behavior-x", 2},
    {"overscroll-behavior-y", 2}, {"cursor", 2}, {"outline-color", 2}, {"outline-width", 2},
    {"outline-style", 2}, {"outline-offset", 2}, {"outline", 2}, {"image-rendering", 2},
    {"z-index", 2}, {"position", 4}, {"left", 4}, {"right", 4}, {"top", 4}, {"bottom", 4},
    {"content", 5}, {"border-spacing", 4}, {"border-spacing-x", 4}, {"border-spacing-y", 4},
    {"opacity", 2}, {"outline-shift", 2}, {"outline-shift-x", 2}, {"outline-shift-y", 2},
    {"border-shape", 2}, {"border-radius", 2}, {"border-top-right-radius", 2},
    {"border-bottom-right-radius", 2}, {"border-bottom-left-radius", 2},
    {"border-top-left-radius", 2}, {"border-top-right-radius-x", 2},
    {"border-top-right-radius-y", 2}, {"border-bottom-right-radius-x", 2},
    {"border-bottom-right-radius-y", 2}, {"border-bottom-left-radius-x", 2},
    {"border-bottom-left-radius-y", 2}, {"border-top-left-radius-x", 2},
    {"border-top-left-radius-y", 2}, {"filter", 2}, {"backdrop-filter", 2}, {"transform-origin", 2},
    {"transform-origin-x", 2}, {"transform-origin-y", 2}, {"transform", 2},
    {"page-break-before", 5}, {"page-break-after", 5}, {"page-break-inside", 5}, {"box-shadow", 2},
    {"fill", 2}, {"fill-opacity", 2}, {"fill-rule", 2}, {"stroke", 2}, {"stroke-width", 2},
    {"stroke-linecap", 2}, {"stroke-linejoin", 2}, {"stroke-miterlimit", 2},
    {"stroke-dasharray", 2}, {"stroke-dashoffset", 2}, {"stroke-opacity", 2}, {"stop-color", 2},
    {"stop-opacity", 2}, {"marker", 2}, {"marker-start", 2}, {"marker-mid", 2}, {"marker-end", 2},
    {"flow", 5}, {"flow-rows", 5}, {"flow-columns", 5}, {"scroll-manner", 2},
    {"scroll-manner-x", 2}, {"scroll-manner-y", 2}, {"behavior", 5}, {"foreground", 2},
    {"foreground-attachment", 2}, {"foreground-color", 2}, {"foreground-image", 2},
    {"foreground-position", 2}, {"foreground-position-top", 2}, {"foreground-position-left", 2},
    {"foreground-position-right", 2}, {"foreground-position-bottom", 2}, {"foreground-repeat", 2},
    {"foreground-size", 2}, {"foreground-width", 2}, {"foreground-height", 2},
    {"foreground-clip", 2}, {"foreground-image-frame", 2}, {"foreground-image-cursor", 2},
    {"foreground-blend-mode", 2}, {"role", 2}, {"transition", 2}, {"transition-delay", 2},
    {"transition-duration", 2}, {"transition-property", 2}, {"transition-timing-function", 2},
    {"animation", 2}, {"animation-name", 2}, {"animation-duration", 2}, {"animation-delay", 2},
    {"animation-iteration-count", 2}, {"animation-direction", 2}, {"animation-timing-function", 2},
    {"animation-fill-mode", 2}, {"animation-play-state", 2}, {"prototype", 5}, {"aspect", 5},
    {"background-image-transformation", 2}, {"foreground-image-transformation", 2},
    {"vertical-scrollbar", 2}, {"horizontal-scrollbar", 2}, {"context-menu", 2}, {"style-set", 5},
    {"style-set-base", 2}, {"appearance", 5}, {"pointer-events", 2}, {"hit-margin", 2},
    {"accept-drop", 2}, {"draggable", 2}, {"drop", 2}, {"background-gradient", 2},
    {"foreground-gradient", 2}, {"mapping", 2}, {"popup-position", 0},
    {"popup-anchor-reference-point", 0}, {"popup-reference-point", 0}, {"popup-animation", 0},
    {"popup-attachment", 2}, {"zoom", 5},
};

// Compares the number of rows only. A swap of two rows passes, and so does a repeated name, which
// would keep its first id, take the later class and leave the following ids one lower.
static_assert(std::size(builtin_properties) == css_property::builtin_count);

}  // namespace

// Has to run while the registry is still empty: a name that css_property_id_of had added before
// would keep its earlier id, and the rows would no longer line up with the enum. A second run adds
// no names and writes the table's classes again.
void init_css_property_names() {
  // Held across the whole loop so that no other thread can add a name between two rows.
  // register_css_property takes the same lock again inside, which needs a lock that its owner may
  // re-enter.
  tool::auto_lock guard(registry_lock());
  // For "display" the tree answers number 2, so the id is 1 and impact_classes[1] goes from its
  // initial 0 to 5.
  for (const builtin_property& p : builtin_properties) register_css_property(p.name, p.impact_class);
}

}  // namespace html
