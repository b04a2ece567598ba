// Fuzzes @image-map statements: the input after its first 16 bytes is a style sheet parsed
// into a document; every map it defines gets a small picture as each of its sources, and
// fragments are asked by cell (the first 16 bytes give two columns and rows, also the extremes)
// and by the name of every area and one unknown name, then sized, mirrored, transposed,
// filtered and drawn through their uniform-colour test.
#include <cstdint>
#include <cstring>
#include <string>

#include "gool/bitmap.h"
#include "gool/image_filter.h"
#include "html/css/css_parser.h"
#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "tool/debug_output.h"

namespace {

class fuzz_invert_filter : public gool::image_filter {
public:
  void apply(gool::bitmap& b) const override {
    for (gool::argb& p : b.pixels_for_write()) p ^= 0x00FFFFFFu;
  }
  int type_code() const override { return 0; }
  tool::handle<gool::image_filter> clone() const override { return new fuzz_invert_filter(); }
  bool equals(const gool::image_filter&) const override { return true; }
  void to_css_text(tool::array<char16_t>&) const override {}
};

void image_map_fuzz_exercise(gool::image* img) {
  if (!img) return;
  gool::size sz = img->get_size();
  gool::argb c = 0;
  img->is_valid();
  img->get_uniform_color({0, 0, sz.width, sz.height}, c);
}

void image_map_fuzz_fragment(const html::image_ref& ref, gool::image_filter* filter) {
  gool::image* f = ref.get_image();
  if (!f) return;
  image_map_fuzz_exercise(f);
  image_map_fuzz_exercise(f->get_mirrored().ptr());
  image_map_fuzz_exercise(f->get_transposed().ptr());
  image_map_fuzz_exercise(f->get_mirrored()->get_transposed()->get_filtered(filter).ptr());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (tool::set_debug_output(nullptr, nullptr), true);
  (void)silenced;
  html::init_name_registries(true);
  int32_t cells[4] = {};
  std::memcpy(cells, data, size < sizeof cells ? size : sizeof cells);
  size_t skip = size < sizeof cells ? size : sizeof cells;
  std::u16string text;
  for (size_t i = skip; i < size; ++i) text += char16_t(data[i]);
  tool::handle<html::document> d = new html::document(tool::wchars(u"http://x/page.htm"), html::tag::id_html);
  html::css_parser p(tool::string("A"), tool::wchars(text.data(), text.size()), d.ptr(), tool::string("http://x/t.css"), 1);
  html::parse_style_sheet(p, tool::wchars(), false, nullptr);

  tool::handle<gool::image_filter> filter = new fuzz_invert_filter();
  tool::array<tool::ustring> names = d->image_maps.keys();
  for (size_t m = 0; m < names.length(); ++m) {
    html::image_map* map = d->image_maps.value_at(int64_t(m)).ptr();
    for (const html::image_map::source& s : map->sources)
      if (s.picture.rec) s.picture.rec->image = new gool::bitmap(gool::size{int((m + 3) * 7 % 64), 24}, true, true);
    const int32_t asked[][2] = {{cells[0], cells[1]}, {cells[2], cells[3]}, {1, 1}, {INT32_MAX, INT32_MAX},
                                {INT32_MIN, INT32_MIN}, {INT32_MIN + 1, 1}, {map->columns, map->rows}};
    for (const auto& a : asked) image_map_fuzz_fragment(d->get_image_map_fragment_by_cell(names[m].to_slice(), a[0], a[1]), filter.ptr());
    tool::array<tool::ustring> areas = map->areas.keys();
    for (const tool::ustring& area : areas) image_map_fuzz_fragment(d->get_image_map_fragment_by_name(names[m].to_slice(), area.to_slice()), filter.ptr());
    image_map_fuzz_fragment(d->get_image_map_fragment_by_name(names[m].to_slice(), u"unknown"), filter.ptr());
    image_map_fuzz_exercise(map);
  }
  return 0;
}
