// The HarfBuzz functions of the text analyzer and the font faces, bound from the first DirectWrite
// factory on: HarfBuzz brings GLib, Graphite (and with it the shared C++ runtime), PCRE2 and its
// own FreeType, which a standalone script or a program that draws no text never needs. Every
// call is made by a text analyzer or for a font face's shaping font, which are had only once
// harfbuzz_loaded() said yes.
#pragma once

#include <hb-ot.h>
#include <hb.h>

#include "loader/lazy_library.h"

namespace winapi::dwrite {

#define VELKO_HARFBUZZ_CALLS(X)                                                                                   \
  X(hb_blob_create) X(hb_blob_create_from_file_or_fail) X(hb_blob_destroy) X(hb_blob_get_data)                  \
  X(hb_blob_get_length) X(hb_buffer_add) X(hb_buffer_add_utf16) X(hb_buffer_create) X(hb_buffer_destroy)          \
  X(hb_buffer_get_direction) X(hb_buffer_get_glyph_infos) X(hb_buffer_get_glyph_positions)                       \
  X(hb_buffer_get_length) X(hb_buffer_get_segment_properties) X(hb_buffer_set_length)                             \
  X(hb_buffer_guess_segment_properties) X(hb_buffer_reset) X(hb_buffer_reverse) X(hb_buffer_set_content_type)     \
  X(hb_buffer_set_direction) X(hb_buffer_set_language) X(hb_buffer_set_script) X(hb_face_create)                  \
  X(hb_face_destroy) X(hb_face_reference_table) X(hb_font_create) X(hb_font_destroy) X(hb_font_get_face)          \
  X(hb_font_get_glyph_h_advance) X(hb_font_get_glyph_v_advance) X(hb_font_get_glyph_v_origin)                     \
  X(hb_font_get_nominal_glyph) X(hb_font_make_immutable) X(hb_font_set_scale) X(hb_glyph_info_get_glyph_flags)    \
  X(hb_language_from_string) X(hb_ot_layout_collect_lookups) X(hb_ot_layout_get_glyph_class)                      \
  X(hb_ot_layout_lookup_collect_glyphs) X(hb_ot_tags_from_script_and_language) X(hb_script_from_string)           \
  X(hb_set_clear) X(hb_set_create) X(hb_set_destroy) X(hb_set_has) X(hb_set_is_empty) X(hb_set_next)             \
  X(hb_set_union) X(hb_shape) X(hb_shape_plan_create_cached) X(hb_shape_plan_destroy) X(hb_shape_plan_execute)

VELKO_HARFBUZZ_CALLS(VELKO_LAZY_POINTER)

// Starts binding HarfBuzz on a thread of its own, once.
void start_binding_harfbuzz();
// Binds HarfBuzz once, or waits for the binding started; false when it cannot be loaded, and no
// text analyzer or shaping font is made then.
bool harfbuzz_loaded();

}  // namespace winapi::dwrite
