// The Direct2D application's fonts: selection, the pool, fallback and memory fonts.
#include "platform/windows/d2d/application.h"

namespace d2d {

tool::handle<gool::font> application::create_font(tool::wchars, float, int, bool) { return nullptr; }
void application::clear_font_cache() {}
tool::ustring application::resolve_font_family(tool::wchars family) { return tool::ustring(family); }
bool application::add_memory_font(tool::bytes, tool::wchars, int, bool) { return false; }
void application::for_each_font(tool::function_ref<bool(tool::wchars)>) {}
bool application::realize_font(gool::font*) { return false; }

}  // namespace d2d
