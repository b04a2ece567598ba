// The element filters ("filter", "backdrop-filter"), kept as checked lists of calls, and the
// image transformations of the image layers, turned at once into chains of image filters.
#pragma once

#include "gool/image_filter.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

struct image_layer;
class style;

namespace filter_v {
// The declared filter calls in order; empty for "none".
class list_t : public tool::resource {
public:
  tool::chars get_type_name() const override { return tool::chars("html.filter_list"); }
  // Equally long with strictly equal values; an absent list counts as empty.
  static bool equal(const list_t* a, const list_t* b);

  tool::array<tool::value> items;
};
// A list with at least one call (an absent list has none).
inline bool has_filters(const list_t* list) { return list && !list->items.is_empty(); }
}  // namespace filter_v

// Argument kinds of the filter calls.
bool is_number_or_percent_value(const tool::value& v);
bool is_angle_value(const tool::value& v);
bool is_length_value(const tool::value& v);

// A refused list leaves the target as it was; "none" gives an empty list.
bool parse_filter_value(tool::handle<filter_v::list_t>& target, tool::slice<tool::value> items);

// "~" marks the chain as adding to the one it merges over; an item that gives no filter
// removes the whole chain. Refused calls are reported through debug_printf.
void parse_image_transformation_value(style& s, image_layer& layer, tool::slice<tool::value> items);
tool::handle<gool::image_filter> parse_image_filter(style& s, image_layer& layer, const tool::value& item);

}  // namespace html
