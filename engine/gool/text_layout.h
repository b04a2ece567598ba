// A standalone piece of laid-out text: measured and drawn outside any document flow. The
// graphics interface knows only this face; the document engine's class behind it owns the text
// and lays it out with the text flow.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "gool/geom.h"
#include "tool/handle_word.h"
#include "tool/resource.h"
#include "tool/text/slice.h"

namespace html {
class element;
class style;
}  // namespace html

namespace gool {

class graphics;

// One laid-out line: its top, baseline and height, then its count of code units and the index
// of its first one in the laid-out text.
struct text_line_metrics {
  float top = 0, baseline = 0, height = 0;
  uint32_t length = 0, first = 0;
};

class text_layout : public tool::resource_x<text_layout>, public tool::handle_word {
public:
  // Replaces the text; it is laid out again when next measured or drawn.
  virtual void set_text(tool::wchars text) = 0;
  virtual tool::wchars get_text() const = 0;
  // Styles the text as a child of the host, with the class when it is not empty.
  virtual void set_class_and_host(html::element* host, tool::wchars class_name) = 0;
  virtual void set_class(tool::wchars class_name) = 0;
  // Parses the declarations into the text's own style; false when there is no text to parse.
  virtual bool set_style_text(tool::wchars declarations) = 0;
  virtual void set_style(html::style* s) = 0;
  // Lays the text out for the width, or for the height at the width it has.
  virtual void set_width(float width) = 0;
  virtual void set_height(float height) = 0;

  // The measures lay the text out when needed; without a document to style it, all are 0.
  // True when laid out with at least one line.
  virtual bool ensure_layout() = 0;
  virtual sizef box_size() = 0;
  virtual float min_content_width() = 0;
  virtual float max_content_width() = 0;
  virtual float content_height() = 0;
  virtual float first_baseline() = 0;
  virtual uint32_t line_count() = 0;
  // An index outside the lines gives the zero line.
  virtual text_line_metrics line_metrics(int32_t line) = 0;

  // Drawing, as graphics::draw_text_layout runs it: lays the text out and takes the colour
  // (0: the one it has), false when there is nothing to draw; then paints the text at (0, 0).
  virtual bool prepare_drawing(argb color) = 0;
  virtual void paint(graphics* gx) = 0;
};

}  // namespace gool
