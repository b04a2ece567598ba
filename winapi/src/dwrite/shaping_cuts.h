// Where a run may be cut and its pieces shaped apart with the glyphs shaping it whole gives, as
// a face's lookups for a script allow: read once from the glyphs each lookup can touch and from
// the kinds of its lookups (the lookup lists of the substitution and positioning tables). A
// glyph that only single and pair positioning touch (and mark attachment, which needs a mark)
// may stand beside a cut whose two sides, shaped as a pair, show no kerning; a glyph any other
// lookup touches keeps its neighbours.
#pragma once

#include "dwrite/harfbuzz_calls.h"

namespace winapi::dwrite {

// What a face's lookups do with its space glyph: nothing, kern it with its neighbours, or more.
enum class space_use { none, kerned, joins };

class cut_rules {
 public:
  cut_rules(hb_font_t* font, hb_script_t script);
  ~cut_rules();
  cut_rules(const cut_rules&) = delete;
  cut_rules& operator=(const cut_rules&) = delete;

  // What the space takes part in; joins in scripts not shaped glyph by glyph.
  space_use space() const { return space_; }
  // Whether a word of a run without features of its own may be cut beside the glyph: no
  // substitution of the default features touches it, of their positioning only single, pair and
  // mark attachment do, none skips base glyphs, and the script is shaped glyph by glyph (no
  // reordering or joining of its letters outside the lookups).
  bool cuts_beside(hb_codepoint_t glyph) const;

 private:
  space_use space_ = space_use::joins;
  bool letters_ = false;
  // The glyphs that lookups other than single and pair positioning touch.
  hb_set_t* joined_ = nullptr;
};

}  // namespace winapi::dwrite
