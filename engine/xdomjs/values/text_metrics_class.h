// The script class Graphics.TextMetrics: what the graphics object's text measurement answers,
// a snapshot of one text's box as placed at the origin, in the manner of canvas text metrics.
#pragma once

#include "gool/geom.h"
#include "gool/text_layout.h"
#include "quickjs.h"
#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/text/slice.h"

namespace html {
class style;
}

namespace qjs {

// The native part of a TextMetrics object: the text measured (none without a view) and its
// box as placed.
class text_layout_metrics : public tool::resource_x<text_layout_metrics> {
public:
  tool::handle<gool::text_layout> layout;
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Registers the class with its constructor as the property "TextMetrics" of the namespace.
void text_metrics_class_register(JSContext* ctx, JSValueConst graphics_namespace);

// Measures the text in the text style, unwrapped, styled as a child of the context's document,
// and answers a new TextMetrics object. place answers the box of the laid-out text placed at
// the origin by the graphics object's current alignment and baseline, in CSS pixels.
JSValue text_metrics_make(JSContext* ctx, tool::wchars text, html::style* text_style,
                          tool::function_ref<gool::rectf(gool::text_layout&)> place);
// The record of a TextMetrics object; null for other values and for one a script made.
text_layout_metrics* text_metrics_of(JSValueConst v);

}  // namespace qjs
