// The GDI+ application: the Windows application drawn through GDI+ and Uniscribe. It exists
// only once GdiplusStartup has succeeded; its drawing and fonts come with the GDI+ back end.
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
  ~application() override;

  static const void* type_id();
  const void* get_type_id() const override { return type_id(); }
  bool is_of_type(const void* id) const override { return id == type_id() || mswin::application::is_of_type(id); }
  int backend_kind() const override { return 1; }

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
  tool::handle<tool::resource> create_frame_window(tool::wchars, const gool::rect&) override { return nullptr; }
  tool::handle<tool::resource> create_dialog_window(tool::wchars, const gool::rect&, void*) override { return nullptr; }
  bool realize_font(gool::font* f) override;

private:
  ULONG_PTR gdiplus_token_ = 0;
};

}  // namespace gdi
