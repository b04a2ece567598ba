// The native windows of the Direct2D back end: the window's cached surface and render mode,
// the painting of its client area, and the frame class with its window procedure.
#pragma once

#include "gool/bitmap.h"
#include "platform/windows/d2d/window_graphics.h"
#include "platform/windows/frame.h"
#include "platform/windows/window.h"

namespace d2d {

class window : public mswin::window {
public:
  explicit window(const html::window_params& params);
  ~window() override;

  // The cached surface, else a new one (in software when the render mode's one cannot be
  // made); null when none can be made.
  virtual window_graphics* get_graphics();
  void release_graphics() override { graphics_.reset(); }
  void set_transparent(bool on) override;
  bool is_transparent() const override { return tri_state_true(transparency); }
  // Popups of this window paint through Direct2D.
  tool::handle<mswin::popup> create_popup() override;

  // Painting (window_painting.cpp).
  bool render_to_window(const gool::rect& area) override;
  // The whole client area of a layered window, then its picture through UpdateLayeredWindow;
  // a first frame that reads back empty steps the render mode down (window_layered_painting.cpp).
  bool render_layered() override;
  // The whole client area into the surface without a layered update; `keep_content` paints
  // over what is there instead of clearing first.
  bool render_frame(html::element* e, bool keep_content);
  // A layered window gets a layered surface.
  void set_layered_style(bool on) override;
  // A blur-behind value turns the system's blur-behind accent on or off (window_backdrop.cpp).
  void set_blur_behind(int value) override;
  bool paint_window(html::element* e, gool::graphics* g);
  bool draw_with_graphics(gool::graphics* g, const gool::rect& area);
  bool create_dc_graphics(HDC dc, const gool::rect& area) override;
  virtual void clear_frame_background(ID2D1RenderTarget* target);

  void on_size(gool::size size) override;
  // Text runs go to the application's glyph-run drawing.
  void draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                     gool::pointf origin, gool::argb color, const html::style* s) override;
  bool is_direct2d_window() const { return true; }
  int get_graphics_backend_id() const { return render_mode; }
  const char* get_graphics_backend_name() const;

  // Paragraphs of the window's documents are itemized and shaped through DirectWrite.
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                         tool::slice<tool::handle<html::node>> nodes) override;
  bool analyze_text_span(html::element* block, html::tflow::text_flow& flow,
                         tool::slice<html::tflow::text_span_piece> pieces) override;
  // A first layout has its paragraphs computed ahead on the analysis worker.
  void start_text_prefetch(html::element* root) override;
  void end_text_prefetch() override;

  // The frame class: "Z-QUORN-FRAME", registered on first use.
  static const WCHAR* frame_class_name();
  static bool register_frame_class();
  // Registers a frame class of the frame window procedure once; `atom` remembers it.
  static bool register_frame_class_named(const WCHAR* name, ATOM& atom);

  // 3 hardware Direct2D, 2 Direct2D on WARP, 1 and 0 the layered step-downs.
  int32_t render_mode;
  // 0, 255 and -1 not set.
  int32_t transparency = 255;
  int32_t first_frame = 255;
  int32_t applied_accent = -1;
  // True while the scroll bars change the client area.
  bool updating_scrollbars = false;

protected:
  tool::handle<window_graphics> graphics_;

private:
  // One attempt of render_to_window; S_OK, or the EndDraw failure.
  HRESULT render_attempt(gool::rect& area);
  // A repaint of the area from the next idle pass, after a paint that could not finish.
  void repaint_later(const gool::rect& area);
  // Whole-surface paints of layered windows and frames (window_layered_painting.cpp).
  struct frame_attempt;
  frame_attempt layered_attempt(gool::size size);
  frame_attempt frame_render_attempt(html::element* e, gool::size size, bool keep_content);
  // Opens a whole-surface paint: the surface's target with BeginDraw called, clipped to the
  // client area and cleared unless asked to keep what is there; null without one.
  ID2D1RenderTarget* begin_whole_frame(window_graphics* surface, gool::size size, bool clear);
  // After a failed attempt: false when the mode cannot step down any more.
  bool step_down_after(HRESULT hr);
  void notify_host_of_paint_failure();
  // A child window whose root is see-through shows its parent's picture behind it first
  // (window_parent_background.cpp).
  void draw_parent_background(gool::graphics* surface);
  tool::handle<gool::bitmap> parent_background_;
};

// The factory the window surfaces are made with; null without a Direct2D application.
ID2D1Factory* window_factory();

// The window procedure of frames and dialogs: creation attaches the object passed as creation
// data, the host's procedure sees each message after the dispatcher, and a close destroys the
// window unless it was refused.
LRESULT CALLBACK frame_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

using frame_window = mswin::frame<window>;
using dialog_window = mswin::dialog<window>;

}  // namespace d2d
