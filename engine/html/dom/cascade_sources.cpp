// The hook that makes the application object exist, the attributes' cascade step and the base
// style of elements outside any view.
#include "html/dom/cascade_sources.h"

#include <atomic>

#include "html/dom/document.h"
#include "html/dom/document_context.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"

namespace html {

namespace {
std::atomic<application_hook> cascade_application_hook{nullptr};
}  // namespace

void set_application_hook(application_hook hook) { cascade_application_hook.store(hook); }

void ensure_application_object() {
  if (application_hook hook = cascade_application_hook.load(std::memory_order_relaxed)) hook();
}

void add_attribute_styles(element* e, view* v, document* d, matched_styles& out) {
  document_context ctx(e, d);
  tool::handle<style_prop_list> list;
  style_prop_list* found = e->collect_attribute_styles(list, v, &ctx);
  if (!found) return;
  // Elements declaring alike share one list, and so the style computed for it.
  if (found == list.ptr()) {
    list = d->get_style_bag().attribute_lists().intern(list);
    found = list.ptr();
  }
  out.add(found, 0);
}

const style* detached_base_style() {
  static const tool::handle<style> base = [] {
    tool::handle<style> s(new style());
    s->font_family = u"Verdana";
    s->font_size = length(10000, length::pt);
    return s;
  }();
  return base.ptr();
}

}  // namespace html
