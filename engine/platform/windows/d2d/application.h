// The Direct2D and DirectWrite application: the factories, devices and system font collection
// that every Direct2D surface, font and window of the process shares. `create` makes it, or
// nothing when a factory or the font collection cannot be made.
#pragma once

#include <d2d1_1.h>
#include <d3d11.h>
#include <dcomp.h>
#include <dwrite_3.h>
#include <dxgi.h>

#include "gool/font.h"
#include "gool/graphics.h"
#include "gool/path.h"
#include "platform/windows/application.h"
#include "platform/windows/d2d/font_pool.h"
#include "platform/windows/d2d/memory_fonts.h"
#include "tool/os/com_asset.h"

namespace d2d {

class application : public mswin::application {
public:
  // A plain Direct2D application, or the one that also holds the colour-glyph factory when
  // the system offers it; null when Direct2D cannot start.
  static tool::handle<mswin::application> create();
  ~application() override;

  static const void* type_id();
  const void* get_type_id() const override { return type_id(); }
  bool is_of_type(const void* id) const override {
    return id == type_id() || mswin::application::is_of_type(id);
  }
  tool::chars get_type_name() const override { return tool::chars("d2d.application"); }
  void before_final_release() override;

  // The devices, made on first request under the application lock and kept (not counted for
  // the caller); null when they cannot be made.
  ID3D11Device* get_d3d_device();
  ID2D1Device* get_d2d_device();
  // The composition device over the Direct2D device.
  IDCompositionDesktopDevice* get_dcomp_device();

  ID2D1Factory* factory() const { return factory_.ptr(); }
  ID2D1Factory1* factory1() const { return factory1_.ptr(); }
  ID2D1Factory2* factory2() const { return factory2_.ptr(); }
  IDWriteFactory* write_factory() const { return write_factory_.ptr(); }
  IDWriteFontCollection* system_fonts() const { return system_fonts_.ptr(); }
  // Null in a plain Direct2D application.
  virtual IDWriteFactory4* write_factory4() const { return nullptr; }

  bool is_initialized() const override;
  bool has_gpu_device() const override { return bool(factory1_); }
  bool is_render_ready() const override { return bool(factory1_); }
  int backend_kind() const override;
  application* get_main_application() override;

  // Fonts, paths and surfaces of the back end.
  // The pooled, realized font of the key; null when it cannot be realized.
  tool::handle<gool::font> create_font(tool::wchars family, float size, int weight, bool italic,
                                       int design_metrics = 1) override;
  void clear_font_cache() override;
  // The family a list resolves to (generic families, the system font, installed families; the
  // system font when nothing matches), with the collection that holds it.
  tool::ustring font_fallback(tool::wchars list, int weight, bool italic, com::asset<IDWriteFontCollection>& collection);
  tool::ustring resolve_font_family(tool::wchars family) override;
  // Looks up the families sans-serif stands for on the layer's worker.
  void start_reading_common_fonts() override;
  // The "en-us" names of the installed families, in collection order.
  void enum_font_families(tool::array<tool::ustring>& out) override;
  // Keeps the bytes as a face of the family (the first data of a weight and style wins); false
  // when DirectWrite refuses them.
  bool add_memory_font(tool::bytes data, tool::wchars family, int weight, bool italic) override;
  // Puts a face's bytes into the memory-font holder and makes its collection.
  bool build_memory_font_collection(memory_font_face& face);
  // The memory face of the family closest to the weight and style; null when the family has
  // none.
  const memory_font_face* find_memory_font_face(tool::wchars family, int weight, bool italic);
  bool for_each_font(tool::handle<gool::font>& out, tool::wchars list, gool::font* current, tool::wchars language,
                     int script_class, char32_t ch) override;
  // The first installed family (in collection order) with an "en-us" name that has the
  // character, a colour one first when the character prefers colour glyphs and last otherwise;
  // empty when none has it.
  tool::ustring find_system_family_with_char(char32_t ch);
  // The same among the colour (or the other) families only.
  tool::ustring find_system_family_with_char(char32_t ch, bool color);
  // Symbols and emoji, while colour glyphs are drawn (the colour-glyph factory is there).
  bool prefers_color_glyphs(char32_t ch) const;
  bool realize_font(gool::font* f) override;
  tool::handle<gool::path> create_path() override;
  tool::handle<gool::graphics> create_bitmap_graphics(uint32_t flags, gool::bitmap* target, uint32_t options) override;
  tool::handle<gool::graphics> create_bits_graphics(gool::bitmap* target, uint32_t clear_color) override;
  // A target that prints through the print path (print_target.cpp).
  tool::handle<gool::print_target> create_print_target() override;
  // A print view of the back end (print_view.cpp); the parameters are the caller's to apply.
  tool::handle<html::print_view> create_print_view(const html::window_params& params) override;
  // A d2d::command_list_graphics over the surface of the view's window recording into a
  // d2d::recording_image; null for another image or a view without a surface.
  tool::handle<gool::graphics> create_command_list_graphics(html::view* v, gool::image* recording,
                                                            uint32_t flags) override;
  // Glyph-run drawing (glyph_run_drawing.cpp): the run's glyphs from the text flow, its text
  // shadows as halos at their offsets, then the run in the colour.
  long screen_pixels(html::view* v, gool::graphics* g, const html::tflow::text_flow& flow,
                     const html::tflow::text_run& run, gool::pointf origin, gool::argb color,
                     const html::style* s) override;
  tool::handle<tool::resource> create_frame_window(tool::wchars url, const gool::rect& place) override;
  tool::handle<tool::resource> create_dialog_window(tool::wchars url, const gool::rect& place, void* owner) override;
  // Windows of the back end (application_windows.cpp): a window object without a native
  // window, and frames and dialogs with theirs (a failed creation leaves no handle).
  tool::handle<mswin::window> create_window_object(const html::window_params& params) override;
  tool::handle<mswin::window> create_frame_window(const html::window_params& params) override;
  tool::handle<mswin::window> create_dialog_window(const html::window_params& params);
  // The same for scripts: a window whose native window exists (a dialog also has a document).
  bool create_frame_window(tool::handle<html::view>& out, const html::window_params& params) override;
  bool create_dialog_window(tool::handle<html::view>& out, const html::window_params& params) override;
  // A window object that renders into the host's swap chain (no native window yet).
  tool::handle<mswin::window> create_dx_window(const html::window_params& params, IDXGISwapChain* swap_chain);

protected:
  application() = default;
  // Steps 3 to 6 of the creation over a DirectWrite factory; false when a step fails.
  bool initialize(com::asset<IDWriteFactory> write_factory);

private:
  memory_font_holder memory_fonts_;
  memory_font_registry memory_families_;
  com::asset<ID2D1Device> d2d_device_;
  com::asset<ID2D1Factory> factory_;
  com::asset<IDWriteFactory> write_factory_;
  com::asset<ID2D1Factory1> factory1_;
  com::asset<ID2D1Factory2> factory2_;
  com::asset<ID3D11Device> d3d_device_;
  com::asset<IDCompositionDesktopDevice> dcomp_device_;
  com::asset<IDWriteFontCollection> system_fonts_;
  font_pool fonts_;
};

// The Direct2D application of a system that offers the colour-glyph DirectWrite factory: one
// object serves as both factories.
class application_plus : public application {
public:
  IDWriteFactory4* write_factory4() const override { return write_factory4_.ptr(); }
  // The colour form (glyph_run_drawing.cpp): on a surface with the colour-glyph face, the run
  // translated into its colour runs, each drawn at its own origin (bitmap glyphs as images,
  // layers in their palette colour or, for index 0xFFFF, the text colour); else the plain form.
  long screen_pixels(html::view* v, gool::graphics* g, const html::tflow::text_flow& flow,
                     const html::tflow::text_run& run, gool::pointf origin, gool::argb color,
                     const html::style* s) override;
  ~application_plus() override;

private:
  friend class application;
  com::asset<IDWriteFactory4> write_factory4_;
};

}  // namespace d2d
