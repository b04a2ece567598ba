// Computed style objects: a read-only, live view of the computed and used values of an element
// or of one of its generated pseudo-elements, published to scripts as an asset of the class
// "computed_style". It holds its view and element weakly: once the element is gone every
// property reads undefined, once the view is gone the used values of layout do.
#pragma once

#include "api/resource_asset.h"
#include "quickjs.h"
#include "tool/weak.h"

namespace html {
class element;
class view;
}  // namespace html

namespace qjs {

class computed_style final : public trovex::om::resource_asset {
public:
  computed_style(html::view* v, html::element* e);

  tool::chars get_type_name() const override { return tool::chars("qjs.computed_style"); }
  bool asset_get_interface(const char* name, trovex::om::iasset** out) override;
  trovex::om::passport* asset_class_def() override;

  // The property by its name (a dash: the CSS name, else camel case); false when the name is
  // no CSS property, true with undefined when the value is not there.
  bool read(tool::chars name, tool::value& out) const;

private:
  tool::weak_handle<html::view> view_;
  tool::weak_handle<html::element> element_;
};

// The object for the element (none: undefined) and the pseudo argument: "before", "after" or
// "marker" selects that generated element when the element has generated content (undefined
// when it has none); any other pseudo selects the element itself.
JSValue make_computed_style(JSContext* ctx, html::element* e, JSValueConst pseudo);

// getComputedStyle(element, pseudo): null and undefined are no element.
JSValue get_computed_style(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace qjs
