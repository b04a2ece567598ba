// The graphics back end's process-wide object: it creates fonts, paths, bitmaps, text
// layouts, surfaces and windows and runs the message loop. The interface itself supplies the
// shutdown order, bitmaps, the default font, the built-in resources and the list of live
// bitmaps whose device copies it drops when the device changes.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "gool/geom.h"
#include "gool/print_target.h"
#include "tool/containers/array.h"
#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/weak.h"

namespace html {
class print_view;
class style;
class view;
struct window_params;
namespace tflow {
class text_flow;
struct text_run;
}  // namespace tflow
}  // namespace html

namespace gool {

class bitmap;
class font;
class graphics;
class image;
class path;
class text_layout;

class application : public tool::resource, public tool::weakable {
public:
  struct system_font {
    tool::ustring family;
    float size = 0;
    int weight = 400;
    bool italic = false;
  };

  application();
  ~application() override;

  // The application of the process: one set by set_current (tests register their own; not
  // counted), else the one the window layer's source makes on first use; null when no back end
  // can start. The document layer and the image readers reach the application only here.
  static application* current();
  static void set_current(application* app);
  using source_function = application* (*)();
  static void set_source(source_function source);

  // The live bitmaps of the process, in insertion order: a circular list through the bitmaps'
  // registry_prev and registry_next that the application keeps. Bitmaps of every thread enter
  // and leave it, so each operation takes the list's lock (a bitmap's destructor leaves first,
  // before it tears anything down, so that a walk never meets a half-destroyed bitmap).
  static void enter_bitmap(bitmap* b);
  // Harmless for a bitmap that is not listed.
  static void leave_bitmap(bitmap* b);
  static bool lists_bitmap(const bitmap* b);
  static size_t bitmap_count();
  // Asks each listed bitmap, in list order, to drop its device-dependent copies.
  static void drop_bitmap_caches();
  void before_final_release() override;

  // The program's arguments (the Windows application fills them from the command line when
  // nothing was stored).
  virtual tool::slice<tool::ustring> get_arguments() { return arguments_.to_slice(); }

  virtual bool is_initialized() const = 0;
  // design_metrics 1 takes advances from the font's design metrics, 0 from its GDI-compatible
  // ones (the sub-pixel positioning flag of the font key).
  virtual tool::handle<font> create_font(tool::wchars family, float size, int weight, bool italic,
                                         int design_metrics = 1) = 0;
  virtual void clear_font_cache() = 0;
  // The families the system links to the script of a character for a language: true when
  // the list was filled.
  virtual bool font_link_fallback(tool::wchars /*language*/, char32_t /*ch*/, tool::array<tool::ustring>& /*families*/) {
    return false;
  }
  virtual tool::ustring resolve_font_family(tool::wchars family) = 0;
  // Installs font file bytes under a family name with the weight and italic flag they declare.
  virtual bool add_memory_font(tool::bytes data, tool::wchars family, int weight, bool italic) = 0;
  // The fallback search for a character: out becomes the first font of the family list (then
  // of the script's default families, then the system's) that has it, with the current font's
  // size and style. False only when the back end has no fonts at all.
  virtual bool for_each_font(tool::handle<font>& out, tool::wchars list, font* current, tool::wchars language,
                             int script_class, char32_t ch) = 0;
  // The font of the system's interface named "system", "system-caption", "system-menu" or
  // "system-status" (any other name is the message font).
  virtual bool get_system_font(tool::wchars name, system_font& out) = 0;
  virtual void enum_font_families(tool::array<tool::ustring>& out) = 0;
  virtual tool::handle<path> create_path() = 0;
  virtual application* get_main_application() = 0;
  // The system's printers, its default printer first; empty where the back end has none.
  virtual void get_printers(tool::array<printer_info>& /*out*/) {}
  // A filled print target: with a name, the printer whose name or id it is, without a dialog;
  // without one, the system's print set-up dialog owned by the parent's window, or with no
  // parent the default printer without a dialog. Null when there is no such printer, the
  // dialog is cancelled or the back end cannot print.
  virtual tool::handle<print_target> print_setup_dialog(html::view* /*parent*/, tool::wchars /*printer_name*/) {
    return nullptr;
  }
  // A new, empty print target of the back end; null where it cannot print.
  virtual tool::handle<print_target> create_print_target() { return nullptr; }
  virtual bool start() = 0;
  virtual int run_message_loop() = 0;
  virtual void finish() = 0;
  virtual void quit(int exit_code) = 0;
  // A surface that records, for the view's surface to replay: what is drawn on it becomes the
  // recording image's when it is released. Null where the back end cannot record, the image
  // is not its recording image or the view has no surface.
  virtual tool::handle<graphics> create_command_list_graphics(html::view* /*v*/, image* /*recording*/, uint32_t /*flags*/) {
    return nullptr;
  }
  virtual tool::handle<graphics> create_bitmap_graphics(uint32_t flags, bitmap* target, uint32_t options) = 0;
  // A bitmap image gets a surface of its own; any other image gets a surface without one.
  virtual tool::handle<graphics> create_image_graphics(uint32_t flags, image* target, uint32_t options);
  // A new bitmap of that size, with an alpha channel unless asked otherwise; null for a side
  // above max_bitmap_side (what the graphics layer can draw) or below 1.
  virtual tool::handle<bitmap> create_bitmap(size sz, bool with_alpha = true);
  static constexpr int max_bitmap_side = 16384;
  // A surface that draws into the bitmap's pixels (they are written when the surface goes),
  // cleared to the colour first unless it is keep_bitmap_content.
  static constexpr uint32_t keep_bitmap_content = 0x00AFAFAF;
  virtual tool::handle<graphics> create_bits_graphics(bitmap* target, uint32_t clear_color = keep_bitmap_content) = 0;
  // A standalone text holding the text, unstyled; null where no document engine lays text out.
  virtual tool::handle<text_layout> create_text_layout(tool::wchars text);
  virtual void* get_wic_factory() = 0;
  virtual int backend_kind() const { return 0; }
  virtual bool has_gpu_device() const { return false; }
  virtual bool is_render_ready() const { return false; }
  virtual tool::handle<tool::resource> create_frame_window(tool::wchars url, const rect& place) = 0;
  // The frame (or dialog) window of the back end for a creation record, bound to its view and
  // with its first document loaded; false, and out null, when the back end made no window.
  virtual bool create_frame_window(tool::handle<html::view>& /*out*/, const html::window_params& /*params*/) {
    return false;
  }
  virtual bool create_dialog_window(tool::handle<html::view>& /*out*/, const html::window_params& /*params*/) {
    return false;
  }
  virtual tool::handle<tool::resource> create_dialog_window(tool::wchars url, const rect& place, void* owner_window) = 0;
  // The entry of the built-in resource archive, empty when absent.
  virtual tool::bytes get_builtin_resource(tool::wchars path);
  // Drops the derived copies of every bitmap and gives kept pixel blocks back to the system.
  virtual void release_bitmap_caches();
  // A new print view of the back end, its application this one; null where the back end
  // cannot print. The window parameters are the caller's to apply.
  virtual tool::handle<html::print_view> create_print_view(const html::window_params& /*params*/) { return nullptr; }
  virtual bool realize_font(font* f) = 0;
  virtual bool register_font_data(tool::wchars /*family*/, tool::bytes /*data*/) { return false; }

  // Draws one shaped run of a paragraph's text flow at its baseline origin, with the text
  // shadows of the style under it; the result of the back end's last call (no one reads it).
  // A back end that cannot draw glyph runs draws nothing.
  virtual long screen_pixels(html::view* /*v*/, graphics* /*g*/, const html::tflow::text_flow& /*flow*/,
                             const html::tflow::text_run& /*run*/, pointf /*origin*/, argb /*color*/,
                             const html::style* /*s*/) {
    return 0;
  }

  // The default font, made on first use from the system font and kept.
  font* get_default_font();

protected:
  // The back end keeps the program's arguments here when it starts.
  void set_arguments(tool::slice<tool::ustring> args) { arguments_ = tool::array<tool::ustring>(args); }
  bool has_arguments() const { return !arguments_.is_empty(); }

private:
  tool::array<tool::ustring> arguments_;
  font* default_font_ = nullptr;  // counted
};

}  // namespace gool
