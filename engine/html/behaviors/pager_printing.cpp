// The pager's printing: the job named after the document, each page chosen (all of them, or a
// list that ends the job at its first number that is no page) painted onto the printer's page
// through the print target of the back end, at the printer's own pixels.
#include "html/behaviors/pager_ctl.h"
#include "html/dom/selector_query.h"
#include "html/view/print_view.h"
#include "xdomjs/runtime/object_proxy.h"

namespace html::behavior {

namespace {

constexpr const char16_t* pager_default_job_name = u"Trovex Doc";

// A script's array arrives as an object value.
tool::array<int32_t> pager_page_list(const tool::value& given) {
  tool::value list = given;
  if (qjs::object_proxy* object = given.type() == tool::value::t_object && given.units() == 0 ? given.get_object() : nullptr)
    object->to_value(list);
  tool::array<int32_t> out;
  if (list.is_array())
    for (const tool::value& item : list.array_items()) out.push(item.get_int32());
  return out;
}

}  // namespace

tool::ustring pager_ctl::job_name() {
  if (!document_name.is_empty()) return document_name;
  element* title = document && print_view ? select_first(print_view.ptr(), document.ptr(), tool::wchars(u"head>title"), false, false)
                                          : nullptr;
  tool::ustring name = title ? title->get_value_text(print_view.ptr()) : tool::ustring();
  return name.is_empty() ? tool::ustring(pager_default_job_name) : name;
}

bool pager_ctl::print(const tool::value& pages) {
  view* v = element_view();
  if (!v) return false;
  tool::array<int32_t> list = pager_page_list(pages);
  return print_pages(v, element_, list.to_slice());
}

bool pager_ctl::print_pages(view*, element*, tool::slice<int32_t> list) {
  if (!print_target || !print_view) return false;
  tool::ustring name = job_name();
  int count = page_count();
  return print_target->print(name.to_slice(), [&](gool::graphics* g, int i) {
    if (list.length == 0) {
      render_page(g, i);
      return i < count;
    }
    if (i < 1 || size_t(i) > list.length) return false;
    int32_t p = list[size_t(i - 1)];
    // A number that is no page ends the job on this sheet.
    if (p < 1 || p > count) return false;
    render_page(g, p);
    return size_t(i) < list.length;
  });
}

bool pager_ctl::render_page(gool::graphics* g, int page) {
  if (!print_view) return false;
  paint_page_on(g, page, {1, 1});
  return true;
}

}  // namespace html::behavior
