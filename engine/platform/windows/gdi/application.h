// The GDI+ application: the Windows application drawn through GDI+ and Uniscribe. It exists
// only once GdiplusStartup has succeeded, and shuts GDI+ down at its final release.
#pragma once

#include "gool/font.h"
#include "gool/graphics.h"
#include "gool/path.h"
#include "platform/windows/application.h"

namespace gdi {

class application : public mswin::application {
public:
  // Starts GDI+; null (and no object) when it cannot start.
  static tool::handle<mswin::application> create();
  void before_final_release() override;

  static const void* type_id();
  const void* get_type_id() const override { return type_id(); }
  bool is_of_type(const void* id) const override { return id == type_id() || mswin::application::is_of_type(id); }
  tool::chars get_type_name() const override { return tool::chars("gdi.application"); }
  int backend_kind() const override { return 1; }
  bool has_gpu_device() const override { return false; }
  bool is_render_ready() const override { return true; }

  bool is_initialized() const override { return gdiplus_token_ != 0; }
  tool::handle<gool::font> create_font(tool::wchars family, float size, int weight, bool italic,
                                       int design_metrics) override;
  void clear_font_cache() override;
  tool::ustring resolve_font_family(tool::wchars family) override;
  bool add_memory_font(tool::bytes data, tool::wchars family, int weight, bool italic) override;
  bool for_each_font(tool::handle<gool::font>& out, tool::wchars list, gool::font* current, tool::wchars language,
                     int script_class, char32_t ch) override;
  tool::handle<gool::path> create_path() override;
  tool::handle<gool::graphics> create_bitmap_graphics(uint32_t, gool::bitmap* target, uint32_t clear_color) override;
  tool::handle<gool::graphics> create_bits_graphics(gool::bitmap* target, uint32_t clear_color) override;
  // Glyph-run drawing through GDI+ (glyph_runs.h): S_OK, or E_FAIL when the surface or the run's
  // font is not one GDI+ draws.
  long screen_pixels(html::view* v, gool::graphics* g, const html::tflow::text_flow& flow,
                     const html::tflow::text_run& run, gool::pointf origin, gool::argb color,
                     const html::style* s) override;
  // A print view of the back end (print_view.cpp); the parameters are the caller's to apply.
  tool::handle<html::print_view> create_print_view(const html::window_params& params) override;
  // Windows of the back end draw through GDI+ (application_windows.cpp).
  tool::handle<mswin::window> create_window_object(const html::window_params& params) override;
  tool::handle<mswin::window> create_frame_window(const html::window_params& params) override;
  bool create_frame_window(tool::handle<html::view>& out, const html::window_params& params) override;
  // A dialog's native window with its document; none (false) when either cannot be made.
  bool create_dialog_window(tool::handle<html::view>& out, const html::window_params& params) override;
  tool::handle<tool::resource> create_frame_window(tool::wchars, const gool::rect&) override { return nullptr; }
  tool::handle<tool::resource> create_dialog_window(tool::wchars, const gool::rect&, void*) override { return nullptr; }
  bool realize_font(gool::font* f) override;

private:
  ULONG_PTR gdiplus_token_ = 0;
};

}  // namespace gdi
