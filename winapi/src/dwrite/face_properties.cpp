// Family names from the name table (the typographic family, else the family, of the Windows
// platform; their languages as locale names), weight and width from OS/2, style from its
// selection bits.
#include "dwrite/face_properties.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

#include "base/text.h"
#include "winnls.h"

namespace winapi::dwrite {
namespace {

// Reads a face's names and style for grouping fonts into families. The face is opened, its name
// records are decoded into text with a locale, and OS/2 supplies the rest. A value that is missing
// or out of range leaves the caller's default in place. A face that yields no name is refused, so
// callers may rely on a first name.
constexpr FT_UShort windows_platform = 3, typographic_family = 16, family_name_id = 1, english_us_language = 0x0409;

std::u16string locale_of_windows_language(FT_UShort language) {
  char16_t name[LOCALE_NAME_MAX_LENGTH] = {};
  int length = LCIDToLocaleName(language, name, LOCALE_NAME_MAX_LENGTH, 0);
  // The returned length counts the closing null: "en-US" gives 6, so 5 characters are kept, then
  // lowered to "en-us". A failure gives 0 and falls back to "en-us".
  std::u16string out = length > 1 ? std::u16string(name, size_t(length - 1)) : u"en-us";
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return out;
}

// Windows-platform names are UTF-16 big-endian.
std::u16string decode_utf16be(const FT_SfntName& n) {
  std::u16string out;
  // Bytes 00 41 become 0x0041, "A". An odd last byte is dropped.
  for (FT_UInt i = 0; i + 1 < n.string_len; i += 2) out += char16_t(n.string[i] << 8 | n.string[i + 1]);
  return out;
}

std::vector<localized_name> family_names(FT_Face face) {
  std::vector<localized_name> out;
  for (FT_UShort wanted : {typographic_family, family_name_id}) {
    for (FT_UInt i = 0, count = FT_Get_Sfnt_Name_Count(face); i < count; ++i) {
      FT_SfntName n;
      if (FT_Get_Sfnt_Name(face, i, &n) || n.platform_id != windows_platform || n.name_id != wanted) continue;
      std::u16string text = decode_utf16be(n);
      if (text.empty()) continue;
      localized_name name{locale_of_windows_language(n.language_id), text};
      // US English goes to the front because the first name is the one families are grouped by.
      if (n.language_id == english_us_language) out.insert(out.begin(), name);
      else out.push_back(name);
    }
    if (!out.empty()) break;
  }
  if (out.empty() && face->family_name) out.push_back({u"en-us", to_utf16(face->family_name)});
  return out;
}

}  // namespace

bool read_face_properties(const font_file& file, long index, face_properties& out) {
  FT_Face face = open_face(file, index);
  bool usable = usable_face(face);
  if (usable) {
    out.names = family_names(face);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF) {
      if (os2->usWeightClass >= 1 && os2->usWeightClass <= 999) out.weight = DWRITE_FONT_WEIGHT(os2->usWeightClass);
      if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9) out.stretch = DWRITE_FONT_STRETCH(os2->usWidthClass);
      // Bit 9 is tested before bit 0, so a selection of 0x201, with both set, is oblique.
      if (os2->fsSelection & (1 << 9)) out.style = DWRITE_FONT_STYLE_OBLIQUE;
      else if (os2->fsSelection & 1) out.style = DWRITE_FONT_STYLE_ITALIC;
    } else if (face->style_flags & FT_STYLE_FLAG_ITALIC) {
      out.style = DWRITE_FONT_STYLE_ITALIC;
    }
    usable = !out.names.empty();
  }
  close_face(face);
  return usable;
}

}  // namespace winapi::dwrite
