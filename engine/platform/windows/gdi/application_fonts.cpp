// The GDI+ application's font operations: the pool, family resolution, memory fonts and the
// fallback search.
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/font_fallback.h"
#include "platform/windows/gdi/font_families.h"
#include "platform/windows/gdi/font_pool.h"

namespace gdi {

tool::handle<gool::font> application::create_font(tool::wchars family, float size, int weight, bool italic,
                                                  int design_metrics) {
  return gdi::create_font(family, size, weight, italic, design_metrics);
}

void application::clear_font_cache() { gdi::clear_font_cache(); }

tool::ustring application::resolve_font_family(tool::wchars family) { return gdi::resolve_font_family(family); }

bool application::add_memory_font(tool::bytes data, tool::wchars family, int, bool) {
  return gdi::add_memory_font(data, family);
}

bool application::for_each_font(tool::handle<gool::font>& out, tool::wchars list, gool::font* current,
                                tool::wchars language, int script_class, char32_t ch) {
  return gdi::for_each_font(out, list, current, language, script_class, ch);
}

bool application::realize_font(gool::font* f) { return gdi::realize_font(dynamic_cast<font*>(f)); }

}  // namespace gdi
