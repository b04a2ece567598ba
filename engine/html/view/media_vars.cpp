// The process's media variables, and a view's own: its copy of them, what it adds for its kind
// of window, and the changes the host and scripts make.
#include "html/view/media_vars.h"

#include "html/dom/document.h"
#include "html/view/current_view.h"
#include "html/view/event_behavior.h"
#include "html/view/view_delegate.h"
#include "html/view/view.h"
#include "tool/global_lock.h"
#include "tool/lock.h"
#include "tool/os/locale.h"
#include "tool/os/os_version.h"
#include "tool/text/string_convert.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

constexpr int windows_11 = 0x153;
constexpr uint8_t print_view_kind = 7, child_window_kind = 4;

void set_var(media_var_table& table, const char16_t* name, const tool::value& v) { table.set(tool::ustring(name), v); }

tool::value text_value(const char* ascii) {
  tool::ustring s;
  for (; *ascii; ++ascii) s += char16_t(*ascii);
  return tool::value::make_string(s);
}

media_var_table build_global_media_vars() {
  media_var_table t;
  set_var(t, u"engine", text_value("trovex"));
  set_var(t, u"engine-version-minor", tool::value::make_int(15));
  set_var(t, u"engine-version-major", tool::value::make_int(5));
  set_var(t, u"trovex", tool::value::make_int(5));
  set_var(t, u"os", text_value(tool::get_os_name()));
  set_var(t, u"os-vendor", text_value("Microsoft"));
  set_var(t, u"Windows", tool::value::make_bool(true));
  set_var(t, u"platform", text_value("Windows"));
  if (tool::get_os_version() >= windows_11) set_var(t, u"window-shape", text_value("round"));
  set_var(t, u"uses-platform-themes", tool::value::make_bool(true));
  return t;
}

// The "blur-behind" value of a blur mode; undefined for a mode without one.
tool::value blur_behind_value(int mode) {
  switch (mode) {
    case 0: return tool::value::make_bool(false);
    case 1: return text_value("light");
    case 2: return text_value("dark");
    case 17: return text_value("ultra-light");
    case 18: return text_value("ultra-dark");
    default: return tool::value();
  }
}

// The table itself; the caller holds the global lock.
media_var_table& global_media_vars_locked() {
  static media_var_table* table = nullptr;
  if (!table) table = new media_var_table(build_global_media_vars());  // lives until exit
  return *table;
}

}  // namespace

media_var_table media_vars_provider::get_media_vars() {
  tool::auto_lock guard(tool::global_lock());
  return global_media_vars_locked();
}

void set_global_media_vars(const tool::value& map) {
  tool::function_value* items = map.is_map() ? map.get_function() : nullptr;
  if (!items) return;
  tool::ustring language, country;
  {
    tool::auto_lock guard(tool::global_lock());
    media_var_table& table = global_media_vars_locked();
    for (const auto& item : items->items.items()) {
      tool::ustring name = item.key.to_string();
      if (name == tool::ustring(u"lang")) language = item.val.to_string();
      if (name == tool::ustring(u"country")) country = item.val.to_string();
      table.set(name, item.val);
    }
  }
  if (!language.is_empty() && !country.is_empty()) tool::set_current_language(language, country);
}

void view::init_media_vars() {
  set_var(media_vars, u"trovex", tool::value::make_int(5));
  set_var(media_vars, window_kind == print_view_kind ? u"print" : u"screen", tool::value::make_bool(true));
  set_var(media_vars, u"desktop", tool::value::make_bool(true));
  set_var(media_vars, u"device", text_value("desktop"));
  if (window_kind == print_view_kind || window_kind == child_window_kind) return;
  tool::value blur = blur_behind_value(get_blur_behind() & 0xFF);
  if (!blur.is_undefined()) set_var(media_vars, u"blur-behind", blur);
  set_var(media_vars, u"on-glass", tool::value::make_bool(is_transparent()));
}

void view::set_media_vars(const tool::value& map, bool reset, bool force) {
  if (reset) media_vars.clear();
  if (tool::function_value* f = map.is_map() ? map.get_function() : nullptr)
    for (const auto& item : f->items.items()) media_vars.set(item.key.to_string(), item.val);
  media_changed(force);
}

void view::set_media_vars_text(tool::wchars text, bool reset, bool force) {
  if (reset) media_vars.clear();
  while (!text.empty()) {
    int64_t comma = text.index_of(u',');
    tool::wchars piece = tool::trim(comma < 0 ? text : text.head(size_t(comma)));
    text.prune(comma < 0 ? text.length : size_t(comma) + 1);
    if (!piece.empty()) media_vars.set(tool::ustring(piece), tool::value::make_bool(true));
  }
  media_changed(force);
}

bool view::media_vars_match(tool::wchars list) const {
  while (!list.empty()) {
    int64_t comma = list.index_of(u',');
    tool::wchars piece = tool::trim(comma < 0 ? list : list.head(size_t(comma)));
    list.prune(comma < 0 ? list.length : size_t(comma) + 1);
    tool::ustring name(piece);
    if (media_vars.exists(name) && media_vars.get(name).get_bool()) return true;
  }
  return false;
}

bool view::on_media_change() {
  current_view_scope scope(this);
  init_media_vars();
  media_changed(true);
  if (document* d = get_document()) {
    event_behavior change(d, event_behavior::type_media_change);
    change.set_source(d);
    post_event(change, false);
  }
  return true;
}

void view::post_media_update() { post_functor(make_view_delegate(this, &view::on_media_change), true); }

void view::on_resolution_change(int x_dpi, int y_dpi) {
  if (x_dpi < 1 || y_dpi < 1) x_dpi = y_dpi = resolution_unset;
  set_resolution(x_dpi, y_dpi);
  // Lengths change even when the window keeps its size: measure and draw again.
  if (document* d = get_document()) {
    d->notify_resolution_change(this);
    request_update(d, 5);
    if (fits_content) keep_content_min_size();
  }
  post_media_update();
}

void view::media_changed(bool) {
  document* d = get_document();
  if (!d) return;
  // Every compiled media query of the document evaluates again at its next use.
  ++d->own_media_version;
}

}  // namespace html
