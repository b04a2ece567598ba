// CSS filter lists ("filter", "backdrop-filter") turned into effect chains of a back end's
// filter_graph_builder, and the layer filter element painting hands to a filter layer.
#pragma once

#include "gool/filter_graph.h"
#include "html/dom/element.h"
#include "html/style/filter_values.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

class view;

// Calls one builder operation per filter function, in order; other items and unknown names are
// skipped. Lengths become device pixels with device_pixels set, else 1/96-inch units. False when
// a drop-shadow argument cannot be used or an operation could not be made: the caller then
// paints without the filter.
bool build_filter_graph(view* v, element* e, tool::slice<tool::value> list, gool::filter_graph_builder& builder,
                        bool device_pixels);

// Left, top, right and bottom distances (device pixels) by which the list carries the element's
// ink outwards; none for a list that would leave the element unfiltered.
gool::rect filter_list_reach(view* v, element* e, const filter_v::list_t* list);

// An element's filter list for its filter layer, read each time the layer builds its chain.
class element_layer_filter : public gool::layer_filter {
public:
  element_layer_filter(view* v, element* e, filter_v::list_t* list) : view_(v), element_(e), list_(list) {}
  bool build(gool::filter_graph_builder& builder) const override;

private:
  view* view_;
  element_handle element_;
  tool::handle<filter_v::list_t> list_;
};

}  // namespace html
