// Image layer position, size, attachment and frame parsers. The position parser reads the
// edge-offset forms ("right 10px bottom 20px", "top right 10px") before the plain pairs, on
// local lengths that reach the layer only when the whole value was read.
#include "html/style/image_layer_values.h"

#include "html/style/image_layer.h"
#include "html/style/value_parsers.h"

namespace html {

namespace {

// The numbers are indexes into image_layer::position and must also follow the order of the words
// in layer_edge_side.
enum layer_side : int { layer_side_left = 0, layer_side_top = 1, layer_side_right = 2, layer_side_bottom = 3 };

bool layer_word_is(const tool::value& v, const char16_t* word) { return v.is_string() && v.get_chars() == tool::wchars(word); }

// The position side an edge keyword names, or -1.
int layer_edge_side(const tool::value& v) {
  if (!v.is_string()) return -1;
  constexpr const char16_t* edges[] = {u"left", u"top", u"right", u"bottom"};
  for (int side = 0; side < 4; ++side)
    if (v.get_chars() == tool::wchars(edges[side])) return side;
  return -1;
}

// A bare integer 0 counts as an offset although it carries no unit, so "right 0 bottom 0" is read
// as two edges with offsets.
bool layer_is_offset_item(const tool::value& v) {
  return is_length_item_value(v) || (v.type() == tool::value::t_int && v.units() == 0 && v.get_int() == 0);
}

bool layer_is_horizontal_side(int side) { return side == layer_side_left || side == layer_side_right; }

// "edge offset edge offset".
bool layer_read_two_edges(length (&sides)[4], tool::slice<tool::value> items) {
  // Needs at least four items. Everything is checked before the first write, because on refusal
  // the caller reads the same items again as four plain coordinates. "right 10px bottom 20px"
  // gives first 2 and second 3, so position 2 becomes 10px, position 3 becomes 20px, and left and
  // top stay auto.
  int first = layer_edge_side(items[0]), second = layer_edge_side(items[2]);
  if (first < 0 || second < 0 || !layer_is_offset_item(items[1]) || !layer_is_offset_item(items[3])) return false;
  sides[first].from_value(items[1], length::mode_number);
  sides[second].from_value(items[3], length::mode_number);
  return true;
}

// Three items: an edge with its offset, and a coordinate for the other axis before or after.
bool layer_read_edge_and_coordinate(length (&sides)[4], tool::slice<tool::value> items) {
  int edge_at;
  // The offset must directly follow its edge. For "top right 10px" item 1 is a word, so the first
  // test fails and the second finds the edge at index 1. Right then takes 10px, and the remaining
  // "top" goes to the vertical axis as 0%.
  if (layer_is_offset_item(items[1]) && layer_edge_side(items[0]) >= 0) edge_at = 0;
  else if (layer_is_offset_item(items[2]) && layer_edge_side(items[1]) >= 0) edge_at = 1;
  else return false;
  int side = layer_edge_side(items[size_t(edge_at)]);
  sides[side].from_value(items[size_t(edge_at + 1)], length::mode_number);
  const tool::value& other = items[edge_at == 0 ? 2 : 0];
  return parse_position_coordinate_value(sides[layer_is_horizontal_side(side) ? layer_side_top : layer_side_left], other);
}

// The sides' positions as written; returns the items consumed, 0 when refused.
size_t layer_read_position(length (&sides)[4], tool::slice<tool::value> items) {
  size_t n = items.length;
  if (n >= 4) {
    if (layer_read_two_edges(sides, items)) return 4;
    // Four plain coordinates run clockwise from the top: 1px 2px 3px 4px sets top 1px, right 2px,
    // bottom 3px and left 4px.
    constexpr int order[] = {layer_side_top, layer_side_right, layer_side_bottom, layer_side_left};
    for (size_t i = 0; i < 4; ++i)
      if (!parse_position_coordinate_value(sides[order[i]], items[i])) return 0;
    return 4;
  }
  if (n == 3 && layer_read_edge_and_coordinate(sides, items)) return 3;
  // Further items are left for the caller, as the returned count tells it how many to drop.
  if (n >= 2 && parse_position_pair_value(sides[layer_side_left], sides[layer_side_top], items[0], items[1])) return 2;
  // A refused pair may already have written one coordinate; this path sets both left and top
  // again, so nothing of it remains. A lone "10px" gives left 10px and top 50%.
  if (!parse_position_coordinate_value(sides[layer_side_left], items[0])) return 0;
  sides[layer_side_top].set_percent(50);
  return 1;
}

}  // namespace

bool parse_position_coordinate_value(length& out, const tool::value& v) {
  // The converter reads the edge and centre words itself.
  length read;
  if (!read.from_value(v, length::mode_dip)) return false;
  out = read;
  return true;
}

bool parse_position_pair_value(length& x, length& y, const tool::value& first, const tool::value& second) {
  // Either word can reveal the order: "top right" swaps because of its first word, "center left"
  // because of its second, giving x 0% and y 50%. When the second item is refused, the first
  // coordinate has already been written.
  bool swapped = layer_word_is(first, u"top") || layer_word_is(first, u"bottom") || layer_word_is(second, u"left") ||
                 layer_word_is(second, u"right");
  length& a = swapped ? y : x;
  length& b = swapped ? x : y;
  return parse_position_coordinate_value(a, first) && parse_position_coordinate_value(b, second);
}

bool parse_image_position_value(image_layer& layer, tool::slice<tool::value>& items) {
  if (!items.length) return false;
  length sides[4];
  // Sides the value does not mention end up auto, and since all four are copied below, a plain
  // pair also resets right and bottom.
  for (length& side : sides) side = length::make_keyword(length::kw_auto);
  size_t used = layer_read_position(sides, items);
  if (!used) return false;
  for (int i = 0; i < 4; ++i) layer.position[i] = sides[i];
  items.prune(used);
  return true;
}

bool parse_image_size_value(length& width, length& height, tool::slice<tool::value>& items) {
  if (!items.length) return false;
  const tool::value& first = items[0];
  // Both keywords describe the whole size, so they fill width and height together and use up one
  // item.
  bool cover = layer_word_is(first, u"cover");
  if (cover || layer_word_is(first, u"contain")) {
    width = height = length::make_keyword(cover ? length::kw_cover : length::kw_contain);
    items.prune(1);
    return true;
  }
  length w;
  if (!w.from_value(first, length::mode_dip)) return false;
  width = w;
  length h;
  // A second item that is no length is not an error but belongs to whatever follows: "10px
  // no-repeat" gives width 10px, height auto, and leaves "no-repeat" in the slice.
  bool has_height = items.length > 1 && h.from_value(items[1], length::mode_dip);
  height = has_height ? h : length::make_keyword(length::kw_auto);
  items.prune(has_height ? 2 : 1);
  return true;
}

bool parse_layer_attachment_value(int32_t& out, const tool::value& v) {
  // The index of a word is its stored code, so the order here matters.
  constexpr const char16_t* words[] = {u"scroll", u"fixed", u"local"};
  for (int32_t code = 0; code < 3; ++code)
    if (layer_word_is(v, words[code])) return out = code, true;
  return false;
}

bool parse_image_frame_value(int32_t& out, const tool::value& v) {
  // Integers are taken as they come, negative ones included, with no range check before the
  // narrowing to 32 bits.
  if (v.type() == tool::value::t_int) return out = int32_t(v.get_int()), true;
  struct frame_word {
    const char16_t* text;
    int32_t frame;
  };
  constexpr frame_word words[] = {{u"first", 1}, {u"last", -2}, {u"current", -2}, {u"animate", 0}};
  for (const frame_word& w : words)
    if (layer_word_is(v, w.text)) return out = w.frame, true;
  return false;
}

}  // namespace html
