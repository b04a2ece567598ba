// What a font collection holds: families with their localized names, and for each face the
// file it comes from and its weight, stretch and style. Faces are opened on first use and
// kept as long as the collection.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "dwrite/font_face.h"

namespace winapi::dwrite {

struct font_entry {
  font_source source;
  long index = 0;
  DWRITE_FONT_WEIGHT weight = DWRITE_FONT_WEIGHT_NORMAL;
  DWRITE_FONT_STRETCH stretch = DWRITE_FONT_STRETCH_NORMAL;
  DWRITE_FONT_STYLE style = DWRITE_FONT_STYLE_NORMAL;

  // The face with the simulations, opened once; null when the file cannot be read.
  font_face* face(DWRITE_FONT_SIMULATIONS simulations);

 private:
  std::mutex lock_;
  com::ref<IDWriteFontFace> faces_[4];
  bool failed_[4] = {};
};

struct localized_name {
  std::u16string locale;  // lower case, "en-us"
  std::u16string text;
};

struct family_entry {
  std::vector<localized_name> names;  // the first is the family's own
  std::vector<std::shared_ptr<font_entry>> fonts;
};

using family_list = std::vector<std::shared_ptr<family_entry>>;

// Names that stand for other families (fontconfig's metric aliases): the families to try
// for a name, best first.
using alias_lookup = std::vector<std::u16string> (*)(const std::u16string& name);

// A collection object over families; its index order is the list's.
IDWriteFontCollection* create_collection(family_list families, alias_lookup aliases);

// The face nearest to a request among a family's fonts: stretch first, then style, then
// weight (CSS's font matching), with the simulations that make up for a missing bold or
// slanted face.
struct font_match {
  size_t index = 0;
  DWRITE_FONT_SIMULATIONS simulations = DWRITE_FONT_SIMULATIONS_NONE;
};
font_match match_font(const std::vector<std::shared_ptr<font_entry>>& fonts, DWRITE_FONT_WEIGHT weight,
                      DWRITE_FONT_STRETCH stretch, DWRITE_FONT_STYLE style);

IDWriteFont* create_font(std::shared_ptr<font_entry> entry, DWRITE_FONT_SIMULATIONS simulations);
IDWriteLocalizedStrings* create_localized_strings(std::vector<localized_name> names);

// Letter case ignored, as Windows compares family and locale names.
bool same_name(const std::u16string& a, const std::u16string& b);

}  // namespace winapi::dwrite
