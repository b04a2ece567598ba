// Font matching by CSS's rules: among the faces with the best stretch, those with the best
// style, and among them the best weight.
#include <algorithm>
#include <tuple>

#include "dwrite/font_records.h"

namespace winapi::dwrite {
namespace {

// Lower is better. Narrower stretches first when the wanted one is normal or narrower.
int stretch_rank(int wanted, int have) {
  if (wanted <= DWRITE_FONT_STRETCH_NORMAL) return have <= wanted ? wanted - have : 100 + have - wanted;
  return have >= wanted ? have - wanted : 100 + wanted - have;
}

int style_rank(DWRITE_FONT_STYLE wanted, DWRITE_FONT_STYLE have) {
  static const DWRITE_FONT_STYLE order[3][3] = {
      {DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STYLE_OBLIQUE, DWRITE_FONT_STYLE_ITALIC},
      {DWRITE_FONT_STYLE_OBLIQUE, DWRITE_FONT_STYLE_ITALIC, DWRITE_FONT_STYLE_NORMAL},
      {DWRITE_FONT_STYLE_ITALIC, DWRITE_FONT_STYLE_OBLIQUE, DWRITE_FONT_STYLE_NORMAL}};
  int row = std::clamp(int(wanted), 0, 2);
  for (int i = 0; i < 3; ++i)
    if (order[row][i] == have) return i;
  return 3;
}

// Weights between 400 and 500 look up to 500 first, then down, then above 500; lighter
// ones look down first; bolder ones up first.
int weight_rank(int wanted, int have) {
  if (wanted >= 400 && wanted <= 500) {
    if (have >= wanted && have <= 500) return have - wanted;
    if (have < wanted) return 1000 + wanted - have;
    return 2000 + have - 500;
  }
  if (wanted < 400) return have <= wanted ? wanted - have : 1000 + have - wanted;
  return have >= wanted ? have - wanted : 1000 + wanted - have;
}

}  // namespace

font_match match_font(const std::vector<std::shared_ptr<font_entry>>& fonts, DWRITE_FONT_WEIGHT weight,
                      DWRITE_FONT_STRETCH stretch, DWRITE_FONT_STYLE style) {
  font_match best;
  auto rank = [&](const font_entry& f) {
    return std::make_tuple(stretch_rank(stretch, f.stretch), style_rank(style, f.style), weight_rank(weight, f.weight));
  };
  for (size_t i = 1; i < fonts.size(); ++i)
    if (rank(*fonts[i]) < rank(*fonts[best.index])) best.index = i;
  if (fonts.empty()) return best;
  const font_entry& chosen = *fonts[best.index];
  unsigned simulations = 0;
  if (weight >= DWRITE_FONT_WEIGHT_SEMI_BOLD && chosen.weight < DWRITE_FONT_WEIGHT_SEMI_BOLD &&
      weight - chosen.weight >= 200)
    simulations |= DWRITE_FONT_SIMULATIONS_BOLD;
  if (style != DWRITE_FONT_STYLE_NORMAL && chosen.style == DWRITE_FONT_STYLE_NORMAL)
    simulations |= DWRITE_FONT_SIMULATIONS_OBLIQUE;
  best.simulations = DWRITE_FONT_SIMULATIONS(simulations);
  return best;
}

}  // namespace winapi::dwrite
