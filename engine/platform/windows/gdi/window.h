// The native windows of the GDI+ back end: a client area painted double-buffered into the
// paint device context, or, when layered, into a premultiplied bitmap handed to
// UpdateLayeredWindow; and the frame class of its frames.
#pragma once

#include "platform/windows/frame.h"
#include "platform/windows/gdi/graphics.h"
#include "platform/windows/window.h"

namespace gdi {

class window : public mswin::window {
public:
  using mswin::window::window;

  tool::handle<mswin::popup> create_popup() override;

  // A layered window renders the whole client area; any other paints the rectangle (the whole
  // client area when it is empty) into one bitmap, then copies it to the device context.
  bool render_rect(HDC dc, const gool::rect& area) override;
  bool render_to_dc(HDC dc, const gool::rect& area);
  bool render_layered() override;
  // Paragraphs of the window's documents are itemized and shaped through Uniscribe.
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                         tool::slice<tool::handle<html::node>> nodes) override;
  // Text runs are drawn as glyphs through GDI+ (glyph_runs.h).
  void draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                     gool::pointf origin, gool::argb color, const html::style* s) override;
  // Paints onto the given surface, clipped to the rectangle unless it is empty.
  bool draw_with_graphics(gool::graphics* g, const gool::rect& area);

  // The frame class: "Z-QUORN-FRAME-gdi+", registered on first use.
  static const WCHAR* frame_class_name();
  static bool register_frame_class();

private:
  // Paints the view onto the surface as its current one.
  void paint_on(graphics* surface);
};

using frame_window = mswin::frame<window>;
using dialog_window = mswin::dialog<window>;

}  // namespace gdi
