// What the Graphics2D text members share with the text measurement and with "draw": the box a
// laid-out text takes when placed at a point by the graphics object's alignment and baseline,
// and the cached layout of a text in the surface's text style.
#pragma once

#include "gool/geom.h"
#include "gool/text_layout.h"
#include "quickjs.h"
#include "tool/text/slice.h"
#include "xdomjs/values/xgraphics.h"

namespace qjs {

// The text's box placed at (x, y): its left, centre or right on x ("start", "auto" and
// "justify" place as "left", "end" as "right"), then its top, middle, bottom or first
// baseline on y ("top" and the others keep its top there).
gool::rectf graphics_text_box(const xgraphics& xg, gool::text_layout& t, float x, float y);
// The layout of the text for the object's element in the surface's current text style, from
// the object's cache or made and kept there, laid out unwrapped; null without a view.
gool::text_layout* graphics_text_layout(JSContext* ctx, xgraphics& xg, gool::graphics& g, tool::wchars text);

}  // namespace qjs
