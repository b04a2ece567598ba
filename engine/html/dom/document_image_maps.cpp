// The document's image maps: built from @image-map statements, looked up by name here and
// then in the master document (which holds the built-in maps), and cut into fragments that are
// kept as image records under keys of the map name and the cell or area.
#include <cstdio>

#include "html/css/master_style_sheet.h"
#include "html/dom/document.h"
#include "tool/text/text_ops.h"

namespace html {

namespace {

tool::string image_map_key_name(tool::wchars name) { return tool::to_utf8_bom(name, false); }

// The map's fragment under the key: the record there, else a new record for a fragment made by
// the map; two null handles when no map has that name.
template <class Make>
image_ref image_map_fragment_record(document& d, const tool::string& key, tool::wchars map_name, Make make) {
  image_ref ref;
  int64_t i = d.image_records.get_index(key);
  if (i >= 0) {
    ref.rec = d.image_records.value_at(i);
    return ref;
  }
  tool::handle<image_map> m = d.find_image_map(map_name);
  if (!m) return ref;
  ref.rec = new image_rec(key, make(m.ptr()));
  d.image_records.set(key, ref.rec);
  return ref;
}

}  // namespace

bool document::define_image_map(tool::wchars name, tool::slice<image_map_source_def> sources, int32_t& columns,
                                int32_t& rows, tool::slice<tool::value> items) {
  tool::handle<image_map> m = image_map::build(*this, sources, columns, rows, items);
  if (!m) return false;
  m->built_in = is_master;
  image_maps(tool::ustring(name)) = m;
  return true;
}

tool::handle<image_map> document::find_image_map(tool::wchars name) const {
  tool::handle<image_map> m;
  if (image_maps.find(tool::ustring(name), m) || is_master) return m;
  tool::handle<document> master = get_master_document();
  if (master) master->image_maps.find(tool::ustring(name), m);
  return m;
}

image_ref document::get_image_map_fragment_by_name(tool::wchars map, tool::wchars area) {
  tool::string key = image_map_key_name(map);
  key += tool::chars("(");
  key += image_map_key_name(area).to_slice();
  key += ')';
  return image_map_fragment_record(*this, key, map, [&](image_map* m) {
    return new image_map_fragment(m, tool::ustring(area), image_map_fragment::unset, image_map_fragment::unset);
  });
}

image_ref document::get_image_map_fragment_by_cell(tool::wchars map, int32_t column, int32_t row) {
  char cell[32];
  std::snprintf(cell, sizeof cell, "(%d,%d)", column, row);
  tool::string key = image_map_key_name(map);
  key += tool::chars(cell);
  return image_map_fragment_record(*this, key, map,
                                   [&](image_map* m) { return new image_map_fragment(m, tool::ustring(), column, row); });
}

}  // namespace html
