// File and shell icons from process-wide caches, one per size code and kind of lookup, each made
// on first use; a picture is looked up again only when the name or the size changed.
#include <iterator>
#include <mutex>

#include "gool/icon.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/file_icons.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "shellapi.h"

namespace html::behavior {

namespace {

constexpr int32_t file_icon_unset_size = int32_t(0x80000000);

struct file_icon_size_row {
  const char16_t* setting;
  int list_kind;
  int thumbnail_edge;
};
// Code 0 is the system small size, also for any text the table does not name.
constexpr file_icon_size_row file_icon_sizes[] = {
    {u"sys-default", SHIL_SYSSMALL, 0}, {u"small", SHIL_SMALL, 16}, {u"large", SHIL_LARGE, 32},
    {u"x-large", SHIL_EXTRALARGE, 48},  {u"xx-large", SHIL_JUMBO, 256},
};
constexpr int file_icon_size_count = int(std::size(file_icon_sizes));

// A cache remembers a name's answer, also a failed one, so answers by the file and by the name
// alone are kept apart: a missing file has no icon, its name has one.
gool::icon::file_icon_list& file_icon_cache(int code, bool by_file) {
  static std::mutex lock;
  static gool::icon::file_icon_list* caches[2][file_icon_size_count] = {};
  std::lock_guard<std::mutex> guard(lock);
  gool::icon::file_icon_list*& cache = caches[by_file][code];
  if (!cache) cache = new gool::icon::file_icon_list(file_icon_sizes[code].list_kind);
  return *cache;
}

bool file_icon_remote(element* e) {
  document* d = e->get_owner_document();
  return !d || d->is_remote();
}

const tool::ustring file_icon_hidden(u" ");

constexpr factory_row file_icon_rows[] = {
    {"file-icon", register_named_factory<fileicon_ctl>},
    {"shell-icon", register_named_factory<shellicon_ctl>},
    {"file-thumbnail", register_named_factory<filethumbnail_ctl>},
};

}  // namespace

int file_icon_size_code(tool::wchars setting) {
  for (int code = 1; code < file_icon_size_count; ++code)
    if (setting == tool::wchars(file_icon_sizes[code].setting)) return code;
  return 0;
}

int file_thumbnail_edge(int size_code) { return file_icon_sizes[size_code].thumbnail_edge; }

tool::handle<gool::image> fileicon_ctl::get_content_image(view* v, element* e) {
  tool::ustring name = attribute_value(e, "filename");
  if (name == file_icon_hidden) {
    image = nullptr;
    file_name = name;
    return nullptr;
  }
  if (name.is_empty() && (e->tag_id() == tag::id_text || e->tag_id() == tag::id_icon) && e->parent())
    name = attribute_value(e->parent(), "filename");
  if (name.is_empty()) name = e->get_text();
  int code = file_icon_size_code(attribute_value(e, "icon-size").to_slice());
  if (loaded == 1 && name == file_name && code == (size_code == file_icon_unset_size ? 0 : size_code)) return image;
  file_name = name;
  size_code = code;
  loaded = 1;
  if (name.is_empty()) {
    image = nullptr;
    return nullptr;
  }
  // A document from the network learns nothing of local files: it gets icons by name only.
  if (file_icon_remote(e)) load_icon(false);
  else load(v, e);
  if (image) e->clear_state(v, state::invalid);
  else e->set_state(v, state::invalid);
  return image;
}

void fileicon_ctl::load(view*, element*) { load_icon(query_file()); }

void fileicon_ctl::load_icon(bool by_file) {
  image = file_icon_cache(size_code, by_file).get(file_name.to_slice(), by_file ? 1 : 0);
}

bool fileicon_ctl::set_value(view* v, element* e, const tool::value& val) {
  e->set_attribute(attribute_id_of_cstr("filename"), val.to_string(), v);
  e->refresh(v, 0);
  return true;
}

bool fileicon_ctl::get_value(view*, element* e, tool::value& out) {
  out = tool::value::make_string(attribute_value(e, "filename").to_slice());
  return true;
}

void register_file_icon_behaviors(const char* name) {
  register_factory_row({file_icon_rows, std::size(file_icon_rows)}, name);
}

}  // namespace html::behavior
