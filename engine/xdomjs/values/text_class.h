// The script class Graphics.Text: a standalone laid-out text that scripts style with CSS and
// measure in CSS pixels, and that the graphics object draws.
#pragma once

#include "gool/text_layout.h"
#include "quickjs.h"

namespace qjs {

// Registers the class with its constructor as the property "Text" of the namespace object.
void text_class_register(JSContext* ctx, JSValueConst graphics_namespace);
// The layout of a Text object; null for other values and for a Text made without a view.
gool::text_layout* text_layout_of(JSValueConst v);

}  // namespace qjs
