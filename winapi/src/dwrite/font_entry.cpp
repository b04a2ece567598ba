// Opening a collection's faces once per simulation.
#include "dwrite/font_records.h"

namespace winapi::dwrite {

// Opens a face on the first request for its simulations and keeps it; a failed open is remembered
// and not retried. The returned pointer is borrowed, null on failure.
font_face* font_entry::face(DWRITE_FONT_SIMULATIONS simulations) {
  unsigned slot = unsigned(simulations) & 3;
  std::lock_guard<std::mutex> guard(lock_);
  if (!faces_[slot] && !failed_[slot]) {
    faces_[slot] = com::ref<IDWriteFontFace>::adopt(font_face::open(source, index, DWRITE_FONT_SIMULATIONS(slot)));
    failed_[slot] = !faces_[slot];
  }
  return static_cast<font_face*>(faces_[slot].get());
}

}  // namespace winapi::dwrite
