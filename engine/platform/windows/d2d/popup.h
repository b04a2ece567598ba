// The popup of the Direct2D back end: its cached surface over the popup window, and the paint
// of its root element at the window's origin by the owner view.
#pragma once

#include "platform/windows/d2d/window_graphics.h"
#include "platform/windows/popup.h"

namespace d2d {

class popup : public mswin::popup {
public:
  // The cached surface, else a new one; null when none can be made.
  virtual window_graphics* get_graphics();
  bool render_to_window(const gool::rect&) override { return paint_popup(); }
  // A layered popup draws offscreen and shows the picture through UpdateLayeredWindow; its own
  // surface only serves as the source of the offscreen target.
  bool render_layered() override;
  void set_layered_style(bool on) override;
  // Any blur-behind value asks the system for its blur-behind accent, none for no accent; the
  // surface is made again, with alpha while a backdrop shows through.
  bool set_blur_behind(int value) override;
  // Fills the target with the tint of the popup's blur-behind value.
  void clear_popup_background(ID2D1RenderTarget* target);
  // Paints the whole popup; false without surface, target or root.
  bool paint_popup();
  // Draws the whole popup into a foreign device context over transparent white, under the owner
  // view's lock; true when the root element was drawn.
  bool print_client(HDC dc, const gool::rect& area) override;

  // A frame of the element's kind around the popup; plain popups have none.
  virtual void attach_frame(html::element* /*e*/, uint8_t /*kind*/, uint8_t /*variant*/) {}

  // 0, 255 and -1 not set.
  int32_t transparency = 255;

protected:
  tool::handle<window_graphics> graphics_;

private:
  // Draws the root element with its effects box at the surface's origin; BeginDraw is called.
  void draw_root(mswin::window& v, html::element* e, graphics* surface, gool::size size);
};

}  // namespace d2d
