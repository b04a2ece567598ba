// The shared part of every back end's application object: its shutdown order, bitmaps and
// bitmap surfaces, the default font and the built-in resources.
#include "gool/application.h"

#include <atomic>

#include "api/handle_registry.h"

#include "gool/bitmap.h"
#include "gool/font.h"
#include "gool/graphics.h"
#include "gool/pixel_storage.h"
#include "gool/text_layout.h"
#include "tool/codecs/builtin_archive.h"

namespace gool {

namespace {
// Release stores pair with acquire loads, so a thread that sees the pointer also sees what was
// written before it was published.
std::atomic<application*> registered{nullptr};
std::atomic<application::source_function> application_source{nullptr};
}  // namespace

application* application::current() {
  if (application* app = registered.load(std::memory_order_acquire)) return app;
  // The source's answer is not stored here, so it is asked again on each call while nothing is
  // registered; registering null returns to it.
  source_function source = application_source.load(std::memory_order_acquire);
  return source ? source() : nullptr;
}
void application::set_current(application* app) { registered.store(app, std::memory_order_release); }
void application::set_source(source_function source) { application_source.store(source, std::memory_order_release); }

// The engine interface's handle table lives from the first application on.
application::application() {
  if (trovex::handle_registry::has_instance()) trovex::handle_registry::instance().allocate();
}

application::~application() {
  arguments_ = tool::array<tool::ustring>();
  // The member is emptied before the release, so nothing reached from the font's teardown finds
  // the old pointer.
  if (font* f = std::exchange(default_font_, nullptr)) f->release();
}

void application::before_final_release() {
  // This call is pure virtual here, so it cannot wait for the destructor, when the back end's part
  // is already gone.
  clear_font_cache();
  release_bitmap_caches();
}

tool::handle<text_layout> application::create_text_layout(tool::wchars) { return nullptr; }

tool::handle<graphics> application::create_image_graphics(uint32_t flags, image* target, uint32_t options) {
  // Null and non-bitmap targets both arrive as null, which create_bitmap_graphics overrides must
  // accept.
  bitmap* b = target && target->is_bitmap() ? static_cast<bitmap*>(target) : nullptr;
  return create_bitmap_graphics(flags, b, options);
}

tool::handle<bitmap> application::create_bitmap(size sz, bool with_alpha) {
  // The largest size passed, 16384 by 16384, needs 1 GiB at four bytes a pixel.
  if (sz.width < 1 || sz.height < 1 || sz.width > max_bitmap_side || sz.height > max_bitmap_side) return nullptr;
  return new bitmap(sz, with_alpha, true);
}

tool::bytes application::get_builtin_resource(tool::wchars path) { return tool::builtin_resource(path); }

void application::release_bitmap_caches() {
  drop_bitmap_caches();
  pixel_storage::release_reserve();
}

font* application::get_default_font() {
  if (!default_font_) {
    system_font sf;
    if (!get_system_font(u"system", sf)) return nullptr;
    tool::handle<font> f = create_font(sf.family.to_slice(), sf.size, sf.weight, sf.italic);
    // The handle's reference moves into the member, so callers get a borrowed pointer; after a
    // failure the member stays null and the next call tries again.
    default_font_ = f.detach();
  }
  return default_font_;
}

}  // namespace gool
