// The named colours: CSS/SVG names, "transparent" and the system colour names, found by an
// exact lower-case match.
//
// Method: a perfect hash by hash-and-displace, built at compile time from the table. A first
// hash spreads the names over buckets; each bucket gets the smallest displacement that sends
// all of its names to free slots under a second hash. A lookup is then two hashes, one slot
// and one comparison.
#include <array>
#include <string_view>

#include "gool/color.h"
#include "tool/text/slice.h"

namespace gool {
namespace {

// The name views a string literal, which lives as long as the program. The colour is a full
// reference, so one table holds both packed colours and system colours.
struct named_color {
  std::string_view name;
  color_ref color;
};

// #rrggbb as an opaque packed colour.
constexpr color_ref web(uint32_t rrggbb) { return make_packed(uint8_t(rrggbb >> 16), uint8_t(rrggbb >> 8), uint8_t(rrggbb)); }
// Only the low byte of the code is kept: sys(5) gives 0x8000000000000005, whose set top bit marks
// it as not packed.
constexpr color_ref sys(uint32_t code) { return system_color_ref(code); }

// The order is free, since the index is rebuilt from the table at compile time. Each name must
// appear once and in lower case: two equal names would take the same slot under every
// displacement, so the build would fail. Different names may share a colour, as aqua and cyan do.
constexpr named_color named_colors[] = {
    {"transparent", make_packed(255, 255, 255, 0)},
    {"aliceblue", web(0xf0f8ff)}, {"antiquewhite", web(0xfaebd7)}, {"aqua", web(0x00ffff)},
    {"aquamarine", web(0x7fffd4)}, {"azure", web(0xf0ffff)}, {"beige", web(0xf5f5dc)},
    {"bisque", web(0xffe4c4)}, {"black", web(0x000000)}, {"blanchedalmond", web(0xffebcd)},
    {"blue", web(0x0000ff)}, {"blueviolet", web(0x8a2be2)}, {"brown", web(0xa52a2a)},
    {"burlywood", web(0xdeb887)}, {"cadetblue", web(0x5f9ea0)}, {"chartreuse", web(0x7fff00)},
    {"chocolate", web(0xd2691e)}, {"coral", web(0xff7f50)}, {"cornflowerblue", web(0x6495ed)},
    {"cornsilk", web(0xfff8dc)}, {"crimson", web(0xdc143c)}, {"cyan", web(0x00ffff)},
    {"darkblue", web(0x00008b)}, {"darkcyan", web(0x008b8b)}, {"darkgoldenrod", web(0xb8860b)},
    {"darkgray", web(0xa9a9a9)}, {"darkgreen", web(0x006400)}, {"darkgrey", web(0xa9a9a9)},
    {"darkkhaki", web(0xbdb76b)}, {"darkmagenta", web(0x8b008b)}, {"darkolivegreen", web(0x556b2f)},
    {"darkorange", web(0xff8c00)}, {"darkorchid", web(0x9932cc)}, {"darkred", web(0x8b0000)},
    {"darksalmon", web(0xe9967a)}, {"darkseagreen", web(0x8fbc8f)}, {"darkslateblue", web(0x483d8b)},
    {"darkslategray", web(0x2f4f4f)}, {"darkslategrey", web(0x2f4f4f)},
    {"darkturquoise", web(0x00ced1)}, {"darkviolet", web(0x9400d3)}, {"deeppink", web(0xff1493)},
    {"deepskyblue", web(0x00bfff)}, {"dimgray", web(0x696969)}, {"dimgrey", web(0x696969)},
    {"dodgerblue", web(0x1e90ff)}, {"feldspar", web(0xd19275)}, {"firebrick", web(0xb22222)},
    {"floralwhite", web(0xfffaf0)}, {"forestgreen", web(0x228b22)}, {"fuchsia", web(0xff00ff)},
    {"gainsboro", web(0xdcdcdc)}, {"ghostwhite", web(0xf8f8ff)}, {"gold", web(0xffd700)},
    {"goldenrod", web(0xdaa520)}, {"gray", web(0x808080)}, {"green", web(0x008000)},
    {"greenyellow", web(0xadff2f)}, {"grey", web(0x808080)}, {"honeydew", web(0xf0fff0)},
    {"hotpink", web(0xff69b4)}, {"indianred", web(0xcd5c5c)}, {"indigo", web(0x4b0082)},
    {"ivory", web(0xfffff0)}, {"khaki", web(0xf0e68c)}, {"lavender", web(0xe6e6fa)},
    {"lavenderblush", web(0xfff0f5)}, {"lawngreen", web(0x7cfc00)}, {"lemonchiffon", web(0xfffacd)},
    {"lightblue", web(0xadd8e6)}, {"lightcoral", web(0xf08080)}, {"lightcyan", web(0xe0ffff)},
    {"lightgoldenrodyellow", web(0xfafad2)}, {"lightgray", web(0xd3d3d3)},
    {"lightgreen", web(0x90ee90)}, {"lightgrey", web(0xd3d3d3)}, {"lightpink", web(0xffb6c1)},
    {"lightsalmon", web(0xffa07a)}, {"lightseagreen", web(0x20b2aa)}, {"lightskyblue", web(0x87cefa)},
    {"lightslateblue", web(0x8470ff)}, {"lightslategray", web(0x778899)},
    {"lightslategrey", web(0x778899)}, {"lightsteelblue", web(0xb0c4de)},
    {"lightyellow", web(0xffffe0)}, {"lime", web(0x00ff00)}, {"limegreen", web(0x32cd32)},
    {"linen", web(0xfaf0e6)}, {"magenta", web(0xff00ff)}, {"maroon", web(0x800000)},
    {"mediumaquamarine", web(0x66cdaa)}, {"mediumblue", web(0x0000cd)}, {"mediumorchid", web(0xba55d3)},
    {"mediumpurple", web(0x9370d8)}, {"mediumseagreen", web(0x3cb371)},
    {"mediumslateblue", web(0x7b68ee)}, {"mediumspringgreen", web(0x00fa9a)},
    {"mediumturquoise", web(0x48d1cc)}, {"mediumvioletred", web(0xc71585)},
    {"midnightblue", web(0x191970)}, {"mintcream", web(0xf5fffa)}, {"mistyrose", web(0xffe4e1)},
    {"moccasin", web(0xffe4b5)}, {"navajowhite", web(0xffdead)}, {"navy", web(0x000080)},
    {"oldlace", web(0xfdf5e6)}, {"olive", web(0x808000)}, {"olivedrab", web(0x6b8e23)},
    {"orange", web(0xffa500)}, {"orangered", web(0xff4500)}, {"orchid", web(0xda70d6)},
    {"palegoldenrod", web(0xeee8aa)}, {"palegreen", web(0x98fb98)}, {"paleturquoise", web(0xafeeee)},
    {"palevioletred", web(0xd87093)}, {"papayawhip", web(0xffefd5)}, {"peachpuff", web(0xffdab9)},
    {"peru", web(0xcd853f)}, {"pink", web(0xffc0cb)}, {"plum", web(0xdda0dd)},
    {"powderblue", web(0xb0e0e6)}, {"purple", web(0x800080)}, {"rebeccapurple", web(0x663399)},
    {"red", web(0xff0000)}, {"rosybrown", web(0xbc8f8f)}, {"royalblue", web(0x4169e1)},
    {"saddlebrown", web(0x8b4513)}, {"salmon", web(0xfa8072)}, {"sandybrown", web(0xf4a460)},
    {"seagreen", web(0x2e8b57)}, {"seashell", web(0xfff5ee)}, {"sienna", web(0xa0522d)},
    {"silver", web(0xc0c0c0)}, {"skyblue", web(0x87ceeb)}, {"slateblue", web(0x6a5acd)},
    {"slategray", web(0x708090)}, {"slategrey", web(0x708090)}, {"snow", web(0xfffafa)},
    {"springgreen", web(0x00ff7f)}, {"steelblue", web(0x4682b4)}, {"tan", web(0xd2b48c)},
    {"teal", web(0x008080)}, {"thistle", web(0xd8bfd8)}, {"tomato", web(0xff6347)},
    {"turquoise", web(0x40e0d0)}, {"violet", web(0xee82ee)}, {"violetred", web(0xd02090)},
    {"wheat", web(0xf5deb3)}, {"white", web(0xffffff)}, {"whitesmoke", web(0xf5f5f5)},
    {"yellow", web(0xffff00)}, {"yellowgreen", web(0x9acd32)},
    {"desktopbackground", sys(1)}, {"activecaption", sys(2)}, {"currentcolor", sys(system_color_current)},
    {"window", sys(5)}, {"windowtext", sys(8)}, {"activecaptiontext", sys(9)}, {"appworkspace", sys(12)},
    {"highlight", sys(13)}, {"highlighttext", sys(14)}, {"threedface", sys(15)}, {"threedshadow", sys(16)},
    {"graytext", sys(17)}, {"threedtext", sys(18)}, {"inactivecaptiontext", sys(19)},
    {"threedhighlight", sys(20)}, {"threeddarkshadow", sys(21)}, {"threedlight", sys(22)},
    {"infotext", sys(23)}, {"infobackground", sys(24)}, {"inactivecaption", sys(28)},
    {"scrollbar", sys(31)}, {"threedlightshadow", sys(32)}, {"invert", sys(33)}, {"menuhighlight", sys(34)},
    {"menuhighlighttext", sys(35)}, {"windowborder", sys(36)}, {"gridcolor", sys(37)},
    {"window-accent-color", sys(system_color_accent)},
    {"window-accent-text-color", sys(system_color_accent_text)},
    {"window-system-background", sys(system_color_window_background)},
};

constexpr size_t name_count = std::size(named_colors);
// The limits match the table's extremes: "red" and "tan" have 3 characters,
// "window-accent-text-color" has 24. A shorter or longer new name needs the limits moved, or the
// static_assert below stops the build.
constexpr size_t min_name_length = 3;
constexpr size_t max_name_length = 24;
constexpr size_t bucket_count = 64;
constexpr size_t slot_count = 256;
constexpr uint8_t no_entry = 0xFF;
// Slots store table positions in one byte, so no position may equal the empty marker 0xFF, and
// every name needs a slot of its own.
static_assert(name_count < no_entry && name_count <= slot_count);

// Runs both at compile time, to build the index, and at run time, to look names up, so both sides
// must get the same result. The seed changes the starting value, which lets the same names scatter
// differently for each displacement. The cast to uint8_t makes the result independent of whether
// char is signed; the multiplications wrap modulo 2^32.
constexpr uint32_t hash_name(const char* p, size_t n, uint32_t seed) {
  uint32_t h = 2166136261u ^ (seed * 0x9E3779B9u);
  for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 16777619u;
  h ^= h >> 16;  // final avalanche, so that the low bits depend on every character
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}
constexpr uint32_t hash_name(std::string_view s, uint32_t seed) { return hash_name(s.data(), s.size(), seed); }
// Seed 0 is kept for choosing the bucket; displacements tried for slots start at 1.
constexpr size_t bucket_of(std::string_view s) { return hash_name(s, 0) % bucket_count; }
constexpr size_t slot_of(std::string_view s, uint32_t displacement) { return hash_name(s, displacement) % slot_count; }

struct perfect_index {
  // A bucket without names keeps displacement 0. Text that falls into it still reads a valid slot,
  // and the comparison in color_by_name rejects it.
  std::array<uint16_t, bucket_count> displacement{};
  std::array<uint8_t, slot_count> entry{};
  bool complete = false;
};

// Places the names of one bucket with the first displacement that finds them free slots.
constexpr bool place_bucket(perfect_index& index, const std::array<uint8_t, name_count>& members, size_t size,
                            size_t bucket) {
  // The bound keeps every displacement within the uint16_t that stores it.
  for (uint32_t d = 1; d < 0xFFFF; ++d) {
    std::array<size_t, name_count> slots{};
    bool fits = true;
    // Slots are only collected here; the index stays untouched until all names of the bucket fit,
    // so a failed attempt needs no undoing.
    for (size_t i = 0; i < size && fits; ++i) {
      slots[i] = slot_of(named_colors[members[i]].name, d);
      fits = index.entry[slots[i]] == no_entry;
      // Two names of this bucket can meet in one slot that still looks free in the index, because
      // neither is written yet. If d sends two names to slots 17 and 17, it is rejected even when
      // slot 17 is empty.
      for (size_t j = 0; j < i && fits; ++j) fits = slots[j] != slots[i];
    }
    if (!fits) continue;
    for (size_t i = 0; i < size; ++i) index.entry[slots[i]] = members[i];
    index.displacement[bucket] = uint16_t(d);
    return true;
  }
  return false;
}

constexpr perfect_index build_index() {
  perfect_index index;
  // Zero would not do as the empty value: it is the valid position of "transparent".
  index.entry.fill(no_entry);
  std::array<size_t, bucket_count> sizes{};
  for (const auto& c : named_colors) ++sizes[bucket_of(c.name)];
  // The fullest buckets first, while most slots are still free.
  for (size_t size = name_count; size > 0; --size) {
    for (size_t b = 0; b < bucket_count; ++b) {
      // Each bucket matches exactly one size, so it is placed once; empty buckets are never
      // placed, as the sizes stop at 1.
      if (sizes[b] != size) continue;
      std::array<uint8_t, name_count> members{};
      size_t n = 0;
      // Collects the bucket's names as table positions; n ends up equal to size.
      for (size_t i = 0; i < name_count; ++i)
        if (bucket_of(named_colors[i].name) == b) members[n++] = uint8_t(i);
      // Returning early leaves complete false, which the static_assert after the build turns into
      // a compile error.
      if (!place_bucket(index, members, n, b)) return index;
    }
  }
  index.complete = true;
  return index;
}

constexpr perfect_index name_index = build_index();
static_assert(name_index.complete, "the colour names need another hash seed");

// Guards the early length test in color_by_name: without this check, a table name outside the
// limits would compile but never be found.
constexpr bool names_fit_length_limits() {
  for (const auto& c : named_colors)
    if (c.name.size() < min_name_length || c.name.size() > max_name_length) return false;
  return true;
}
static_assert(names_fit_length_limits());

}  // namespace

std::optional<color_ref> color_by_name(tool::chars name) {
  // Rejects empty text before its pointer is used, and keeps long text from being hashed at all.
  if (name.length < min_name_length || name.length > max_name_length) return std::nullopt;
  std::string_view key(name.start, name.length);
  // The first hash picks the bucket and so the displacement; the second, seeded with it, picks the
  // slot. Both are reduced modulo the array sizes, so any text gives indexes in range.
  uint8_t e = name_index.entry[slot_of(key, name_index.displacement[bucket_of(key)])];
  // Unknown text also lands on some slot, so the full comparison is what decides; it is also what
  // makes the match case-sensitive, so "Red" is not found. The marker must be tested first,
  // because 0xFF is past the end of the table.
  if (e == no_entry || named_colors[e].name != key) return std::nullopt;
  return named_colors[e].color;
}

}  // namespace gool
