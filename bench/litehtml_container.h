// The least litehtml asks of its host to build a styled tree, shared by the benchmarks that
// measure against it: no drawing, fixed font metrics, a 1024 by 768 screen.
#pragma once

#include <litehtml/litehtml.h>

#include <memory>
#include <string>

// Answers questions with constants or integer arithmetic on the arguments and drops requests to
// draw or load, so nothing here opens a font, an image or a style sheet. Measuring text needs no
// font state: one handle stands for every font. The object keeps no data of its own, so documents
// can share it, but it has to outlive them, since a document calls back into its container.
class quiet_container : public litehtml::document_container {
public:
  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int, litehtml::font_style, unsigned int,
                                 litehtml::font_metrics* fm) override {
    // Integer shares of the size: 16 gives ascent 12, descent 3 and x_height 8, so ascent and
    // descent together may fall a pixel short of the height.
    if (fm) fm->height = size, fm->ascent = size * 4 / 5, fm->descent = size / 5, fm->x_height = size / 2;
    return 1;
  }
  void delete_font(litehtml::uint_ptr) override {}
  // Counts bytes, at 7 px each whatever the font size: "abc" is 21 px, a two-byte UTF-8 letter 14.
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr) override { return int(std::char_traits<char>::length(text)) * 7; }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color, const litehtml::position&) override {}
  // Multiplying first keeps the division from truncating early: 10 pt is 960 / 72 = 13 px.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override { sz.width = sz.height = 0; }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  // Keep this in step with get_media_features, or media queries would be matched against another
  // size than the one given here.
  void get_client_rect(litehtml::position& client) const override { client = litehtml::position(0, 0, 1024, 768); }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Null lets litehtml make its own element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen, media.width = media.device_width = 1024;
    media.height = media.device_height = 768, media.color = 8, media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override { language = "en", culture = ""; }
};
