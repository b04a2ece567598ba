// The filter of a script layer: CSS filter text, or an array of filter texts and values, read
// once against the base URL of the element the graphics draws for and run through the element
// painting's filter chain when the layer builds its effects.
#pragma once

#include "gool/filter_graph.h"
#include "quickjs.h"
#include "xdomjs/values/xgraphics.h"

namespace qjs {

// The layer filter for the script value; a list of no filter calls leaves the layer unfiltered.
tool::handle<gool::layer_filter> make_layer_filter(JSContext* ctx, xgraphics& xg, JSValueConst filter);

}  // namespace qjs
