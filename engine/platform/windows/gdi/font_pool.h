// The GDI+ back end's fonts, shared by key in one process-wide pool under the font lock:
// equal keys give one font object and one GDI font. Every 101st addition sweeps out the fonts
// that only the pool still holds.
#pragma once

#include "platform/windows/gdi/font.h"
#include "tool/containers/handle_pool.h"
#include "tool/lock.h"

namespace gdi {

struct font_key_traits {
  static uint32_t hash(const font& f) { return f.hash(); }
  static bool equal(const font& a, const font& b) { return a.same_key(b); }
};
using font_pool = tool::handle_pool<font, font_key_traits>;

// The lock of the pool and of realizing, shared with the family questions.
tool::mutex& font_lock();
font_pool& shared_font_pool();

// The pooled, realized font of the key (the pool keeps its reference); null only without
// memory for it.
tool::handle<gool::font> create_font(tool::wchars family, float size, int weight, bool italic, int design_metrics);
// Realizes the font unless it is; true when it has a GDI+ font.
bool realize_font(font* f);
// Empties the pool, deleting the GDI font of every pooled font: one still held elsewhere is
// realized again when it is next asked for.
void clear_font_cache();

}  // namespace gdi
