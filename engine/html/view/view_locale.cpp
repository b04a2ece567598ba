// The view's language (its own, else the process's, computed once), its theme (the parent's)
// and the default style every font of its documents starts from.
#include "gool/application.h"
#include "html/css/length.h"
#include "html/dom/document.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "tool/os/locale.h"

namespace html {

namespace {

tool::mutex& system_locale_lock() {
  static tool::mutex m;
  return m;
}

}  // namespace

tool::ustring view::get_system_locale() {
  static tool::ustring cached;
  tool::auto_lock guard(system_locale_lock());
  if (cached.is_empty()) {
    tool::ustring language, country;
    if (tool::get_current_language(language, country)) {
      tool::ustring text = language + tool::wchars(u"-") + country.to_slice();
      for (char16_t c : text.to_slice()) cached += char16_t(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
  }
  return cached;
}

tool::ustring view::get_view_theme() {
  view* parent = get_parent_view();
  return parent ? parent->get_view_theme() : tool::ustring();
}

tool::ustring view::get_locale() { return locale.is_empty() ? get_system_locale() : locale; }

void view::set_locale(tool::wchars name) {
  locale = tool::ustring(name);
  element* target = focus_element.ptr();
  if (!target) target = current_document.ptr();
  if (!target) return;
  event_behavior e(target, event_behavior::type_input_lang_change);
  e.set_source(target);
  e.set_data(tool::value::make_string(name));
  post_event(e, false);
}

style* view::get_default_font() {
  if (!default_style) {
    default_style = new style();
    gool::application* app = gool::application::current();
    gool::application::system_font sf;
    if (app && app->get_system_font(u"system", sf)) {
      default_style->font_family = sf.family;
      default_style->font_size = length(int32_t(double(sf.size) * 1000 + 0.5), length::pt);
      default_style->font_weight = sf.weight;
      default_style->font_style = sf.italic ? 1 : 0;
    } else {
      default_style->font_family = u"Verdana";
      default_style->font_size = length(10000, length::pt);
    }
    if (rtl) default_style->direction = 3;
  }
  return default_style.ptr();
}

}  // namespace html
