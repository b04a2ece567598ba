// What the pager does with its print view: loads the page template and the document, makes
// the page content box paginate again, fills the template for one page (number, total, title,
// URL, parity) and keeps the current page within the pages.
#include <algorithm>

#include "html/behaviors/pager_ctl.h"
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/layout/layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/markup/request.h"
#include "html/view/debug_printf.h"
#include "html/view/event_behavior.h"
#include "html/view/print_view.h"
#include "tool/url/url.h"

namespace html::behavior {

namespace {

constexpr const char* pager_builtin_template = "trovex:default-page-template.htm";

element* pager_template_element(html::print_view* pv, const char16_t* selector) {
  html::document* root = pv ? pv->get_document() : nullptr;
  return root ? select_first(pv, root, tool::wchars(selector), false, false) : nullptr;
}

// The value through the element's controls; a plain element shows it as its text.
void set_template_value(html::print_view* pv, element* e, const tool::value& val) {
  if (e && !pv->set_element_value(e, val)) e->set_text_content(val.to_string().to_slice(), pv);
}

void set_pager_integer(html::print_view* pv, element* e, int n) { set_template_value(pv, e, tool::value::make_int(n)); }

}  // namespace

bool pager_ctl::load_template(tool::chars url) {
  content_boxes.clear();
  paginated_size = {};
  pages.clear();
  tool::string address(url);
  if (address.is_empty()) address = attribute_url(attribute_id_of_cstr("page-template"));
  if (address.is_empty()) address = pager_builtin_template;
  tool::handle<request> r(new request(address.to_slice(), request::raw_data));
  // The pager's document judges the template, and the template's document takes the origin
  // that judgement gives: what the template's page frame loads is judged as the pager's own.
  r->requester = element_;
  if (print_view && print_view->load_request_sync(r.ptr(), true) && r->ok) {
    print_view->load_request(r.ptr());
    return true;
  }
  debug_printf(debug_source::dom, debug_severity::warning, "cannot load page template %s\n", address.c_str());
  return false;
}

element* pager_ctl::find_content_box(page_content_box_ctl*& box) {
  box = nullptr;
  element* frame = pager_template_element(print_view.ptr(), u"pageframe");
  if (!frame) return nullptr;
  frame->ensure_style(print_view.ptr());
  box = static_cast<page_content_box_ctl*>(frame->find_behavior(tool::chars("page-content-box")));
  return box ? frame : nullptr;
}

bool pager_ctl::load_document_url(tool::chars url) {
  page = 1;
  page_content_box_ctl* box;
  element* frame = find_content_box(box);
  if (!frame) return false;
  tool::handle<request> r(new request(url, request::document_data));
  r->requester = frame;
  r->add_requester(print_view.ptr(), frame);
  box->pending = r;
  return print_view->load_request_async(r.ptr());
}

bool pager_ctl::load_document_html(view* v, element* e, tool::bytes html, tool::chars url) {
  page = 1;
  page_content_box_ctl* box;
  element* frame = find_content_box(box);
  if (!frame) return false;
  box->load_document(print_view.ptr(), frame, url, html, tool::chars("utf-8"));
  repaginate(v, e);
  return true;
}

bool pager_ctl::repaginate(view* v, element* e) {
  if (!print_view) return false;
  set_print_view_resolution();
  preview_size = {};
  page_boxes.clear();
  content_boxes.clear();
  pages.clear();
  paginated_size = {};
  e->dispose_children(v);
  if (html::document* root = print_view->get_document())
    select_each(print_view.ptr(), root, tool::wchars(u"pageframe"), [](element* frame) {
      if (frame->has_layout_data()) frame->layout->notified_width = frame->layout->notified_height = 0;
      return false;
    });
  prepare_page(1);
  print_view->do_idle();
  print_view->update(false);
  print_view->do_idle();
  v->refresh_element_area(e, {});
  return true;
}

void pager_ctl::prepare_page(int n) {
  html::print_view* pv = print_view.ptr();
  html::document* root = pv ? pv->get_document() : nullptr;
  if (!root) return;
  element* frame = pager_template_element(pv, u"pageframe");
  pv->current_page = uint32_t(std::max(n, 0));
  root->set_attribute(attribute_id_of_cstr("page-no"), tool::value::make_int(n).to_string(), pv);
  root->set_attribute(attribute_id_of_cstr("page-parity"), tool::ustring(n % 2 ? u"odd" : u"even"), pv);
  set_pager_integer(pv, pager_template_element(pv, u"#page-no"), n);
  element* total = pager_template_element(pv, u"#total-pages");
  int counted = page_count();
  set_pager_integer(pv, total, counted);
  if (document) {
    element* title = pager_template_element(pv, u"#document-title");
    element* source = select_first(pv, document.ptr(), tool::wchars(u"head>title"), false, false);
    if (frame && title && source) set_template_value(pv, title, tool::value::make_string(source->get_value_text(pv)));
    if (element* url = pager_template_element(pv, u"#document-url"); url && document->is_document()) {
      const tool::string& href = static_cast<html::document*>(document.ptr())->get_url().href;
      set_template_value(pv, url, tool::value::make_string(tool::url::unescape_w(href.to_slice()).to_slice()));
    }
  }
  pv->on_size(printer_page());
  pv->do_idle();
  if (total && page_count() != counted) {
    set_pager_integer(pv, total, page_count());
    pv->update(false);
    pv->do_idle();
  }
}

void pager_ctl::paint_page_on(gool::graphics* g, int n, gool::sizef scale) {
  // Held for the run: the page's preparation lays out and may paint on it already.
  tool::handle<gool::graphics> previous = print_view->exchange_paint_graphics(g);
  prepare_page(n);
  if (scale.width != 1 || scale.height != 1) g->scale(scale, {0, 0});
  gool::size paper = printer_page();
  g->clip_box = {0, 0, paper.width, paper.height};
  print_view->do_idle();
  print_view->paint(nullptr, false);
  print_view->exchange_paint_graphics(previous.ptr());
}

bool pager_ctl::set_page(int n) {
  view* v = element_view();
  if (!v) return false;
  page = std::clamp(n, 1, std::max(1, page_count()));
  layout_page_boxes(v, element_);
  v->refresh_element_area(element_, {});
  return true;
}

void pager_ctl::on_pagination_end(int count) {
  view* v = element_view();
  if (!v) return;
  event_behavior end(element_, pagination_end_event);
  end.set_source(element_);
  end.reason = count;
  v->post_event(end, false);
  drop_page_images();
  v->refresh_element_area(element_, {});
}

}  // namespace html::behavior
