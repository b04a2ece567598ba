// The graphics back end's process-wide object: it creates fonts, paths, bitmaps, text
// layouts, surfaces and windows and runs the message loop. The interface itself supplies the
// shutdown order, bitmaps, the default font, the built-in resources and the registry of live
// bitmaps whose device copies it drops when the device changes.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "tool/containers/array.h"
#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/weak.h"

namespace gool {

class bitmap;
class font;
class graphics;
class image;
class path;
class text_layout;

// The process-wide circular list of live bitmaps, in insertion order, linked through the
// bitmaps' registry_prev and registry_next. Bitmaps of every thread enter and leave it, so
// each operation takes the registry's lock (a bitmap's destructor should leave first, before
// it tears anything down, so that a walk never meets a half-destroyed bitmap).
class bitmap_registry {
public:
  static void enter(bitmap* b);
  // Harmless for a bitmap that is not listed.
  static void leave(bitmap* b);
  static bool contains(const bitmap* b);
  static size_t count();
  // Asks each listed bitmap, in list order, to drop its device-dependent copies.
  static void drop_all_caches();
};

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

  // The application of the process, registered by the back end that made it (not counted);
  // null until then.
  static application* current();
  static void set_current(application* app);
  void before_final_release() override;

  tool::slice<tool::ustring> get_arguments() const { return arguments_.to_slice(); }

  virtual bool is_initialized() const = 0;
  virtual tool::handle<font> create_font(tool::wchars family, float size, int weight, bool italic) = 0;
  virtual void clear_font_cache() = 0;
  // A font of the fallback chain that has the character, when the back end links fonts.
  virtual bool font_link_fallback(font*, char32_t /*ch*/, tool::handle<font>& /*out*/) { return false; }
  virtual tool::ustring resolve_font_family(tool::wchars family) = 0;
  // Installs font file bytes under a family name with the weight and italic flag they declare.
  virtual bool add_memory_font(tool::bytes data, tool::wchars family, int weight, bool italic) = 0;
  virtual void for_each_font(tool::function_ref<bool(tool::wchars family)> visit) = 0;
  virtual bool get_system_font(system_font& out) = 0;
  // A named system font ("system", "system-menu", ...): size in points, weight and italic.
  // None is known until the system font comes from the window layer.
  struct named_system_font {
    float points = 0;
    int weight = 400;
    bool italic = false;
    tool::ustring family;
  };
  // Read from the system's non-client metrics (system_font.h).
  virtual bool get_system_font(tool::wchars name, named_system_font& out);
  virtual void enum_font_families(tool::array<tool::ustring>& out) = 0;
  virtual tool::handle<path> create_path() = 0;
  virtual application* get_main_application() = 0;
  virtual bool print_setup_dialog(void* owner_window) = 0;
  virtual void get_printers(tool::array<tool::ustring>& out) = 0;
  virtual bool start() = 0;
  virtual int run_message_loop() = 0;
  virtual void finish() = 0;
  virtual void quit(int exit_code) = 0;
  virtual tool::handle<graphics> create_command_list_graphics(size sz);
  virtual tool::handle<graphics> create_bitmap_graphics(uint32_t flags, bitmap* target, uint32_t options) = 0;
  // A bitmap image gets a surface of its own; any other image gets a surface without one.
  virtual tool::handle<graphics> create_image_graphics(uint32_t flags, image* target, uint32_t options);
  // A new bitmap of that size with an alpha channel.
  virtual tool::handle<bitmap> create_bitmap(size sz);
  // A surface that draws straight into the bitmap's pixels.
  virtual tool::handle<graphics> create_bits_graphics(bitmap* target) = 0;
  virtual tool::handle<text_layout> create_text_layout(tool::wchars text, font* f, sizef box) = 0;
  virtual void* get_wic_factory() = 0;
  virtual int backend_kind() const { return 0; }
  virtual bool has_gpu_device() const { return false; }
  virtual bool is_render_ready() const { return false; }
  virtual tool::handle<tool::resource> create_frame_window(tool::wchars url, const rect& place) = 0;
  virtual tool::handle<tool::resource> create_dialog_window(tool::wchars url, const rect& place, void* owner_window) = 0;
  // The entry of the built-in resource archive, empty when absent.
  virtual tool::bytes get_builtin_resource(tool::wchars path);
  // Drops the derived copies of every bitmap and gives kept pixel blocks back to the system.
  virtual void release_bitmap_caches();
  virtual tool::handle<tool::resource> create_print_view() { return nullptr; }
  virtual bool realize_font(font* f) = 0;
  virtual bool register_font_data(tool::wchars /*family*/, tool::bytes /*data*/) { return false; }

  // The default font, made on first use from the system font and kept.
  font* get_default_font();

protected:
  // The back end keeps the program's arguments here when it starts.
  void set_arguments(tool::slice<tool::ustring> args) { arguments_ = tool::array<tool::ustring>(args); }

private:
  tool::array<tool::ustring> arguments_;
  font* default_font_ = nullptr;  // counted
};

}  // namespace gool
