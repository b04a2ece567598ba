// The pager's life: the factory that refuses pagers inside print views, attach making the
// private print view, the posted set-up that chooses the default printer and loads the
// template and "src", and the requests of the printed document handed to the application as
// the pager's own. The family's registration is here too.
#include "html/behaviors/pager_ctl.h"

#include <iterator>

#include "gool/application.h"
#include "html/behaviors/ctl_factory.h"
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/request.h"
#include "html/view/debug_printf.h"
#include "html/view/event_behavior.h"
#include "html/view/print_view.h"
#include "html/view/window_params.h"

namespace html::behavior {

namespace {

// The pager builds its element's children: the reactor leaves them alone.
void mark_pager_content_built(element* e) { e->set_reconciliation_mode(1); }

// Used twice with the same parent: when attach makes the print view, and again when the posted
// set-up applies the parameters.
window_params pager_print_view_params(view* parent) {
  window_params params(7);
  params.parent = parent;
  return params;
}

}  // namespace

// Null means no pager is made: either the element has no document view yet, or that view is itself
// a print view.
tool::handle<ctl> pager_ctl_factory::create(element* e) {
  view* v = e->get_document_view();
  if (!v) return nullptr;
  // Each pager makes a print view of its own on attach, so one inside a print view would nest a
  // second.
  if (v->is_print_view()) {
    debug_printf(debug_source::dom, debug_severity::error, "behavior:pager cannot be created inside printint view");
    return nullptr;
  }
  return new pager_ctl();
}

pager_ctl::pager_ctl() { subscriptions = ~subscription_size; }

pager_ctl::~pager_ctl() {
  document_name = {};
  document.reset();
  pages.clear();
  content_boxes.clear();
  page_boxes.clear();
  page_width.clear(), page_height.clear();
  print_view.reset();
  print_target.reset();
}

view* pager_ctl::element_view() const { return element_ ? element_->get_document_view() : nullptr; }

// An empty size until a printer is chosen. page_aspect then falls back to the "page-size" lengths,
// and render_page_image returns its bitmap unpainted.
gool::size pager_ctl::printer_page() const { return print_target ? print_target->physical_size : gool::size(); }

bool pager_ctl::attach(view* v, element* e) {
  mark_pager_content_built(e);
  element_ = e;
  gool::application* app = gool::application::current();
  print_view = app ? app->create_print_view(pager_print_view_params(v)) : nullptr;
  if (!print_view) return false;
  // The handle keeps the pager alive until the posted callback has run, even if the element lets
  // go of it first.
  tool::handle<pager_ctl> self(this);
  v->post_callback([self, v] { self->setup_print_view(v); });
  return true;
}

void pager_ctl::detach(view*, element* e) {
  document.reset();
  e->dispose_children(nullptr);
  // Resetting the print view also disarms a set-up that is still posted: setup_print_view returns
  // at once when it finds none.
  if (print_view) {
    print_view->on_destroy();
    print_view.reset();
  }
  print_target.reset();
  page_boxes.clear();
  content_boxes.clear();
  pages.clear();
}

tool::string pager_ctl::attribute_url(uint32_t name) const {
  html::document* owner = element_ ? element_->get_owner_document() : nullptr;
  if (!owner) return {};
  tool::ustring given;
  // A value starting with "#" is returned as written, so "#sheet" stays "#sheet"; other values are
  // resolved against the URL of the owner document.
  if (element_->attributes.try_get(name, given) && given.to_slice().starts_with(tool::wchars(u"#")))
    return tool::string::construct_from_wide(given.to_slice());
  return element_->attributes.get_url(owner->get_url().href.to_slice(), name);
}

void pager_ctl::set_print_view_resolution() {
  if (print_view && print_target) print_view->set_resolution(print_target->resolution.width, print_target->resolution.height);
}

void pager_ctl::setup_print_view(view* v) {
  if (!element_ || !print_view) return;
  gool::application* app = gool::application::current();
  print_target = app ? app->print_setup_dialog(nullptr, {}) : nullptr;
  // Without a printer the set-up ends here: no template is loaded, "paginationready" is not sent,
  // and draw_background places no page boxes.
  if (!print_target) return;
  // Boxes count from this page: box k shows page k + page, so with 1 the first box shows page 1
  // and the fourth page 4.
  page = 1;
  // Must be set before the template loads: a page content box finds its pager through the print
  // view's owner element, and its attach fails without one.
  print_view->owner_element = element_;
  print_view->apply_creation_params(pager_print_view_params(v));
  set_print_view_resolution();
  if (!load_template(attribute_url(attribute_id_of_cstr("page-template")).to_slice())) return;
  // Posted before "src" is asked for, so that it comes ahead of the posted "paginationend" of
  // a document that arrives at once.
  event_behavior ready(element_, named_event);
  ready.set_source(element_);
  ready.behavior_name = u"paginationready";
  v->post_event(ready, false);
  tool::string src = attribute_url(attribute::id_src);
  if (!src.is_empty()) load_document_url(src.to_slice());
}

bool pager_ctl::on_data_request(view* v, element* e, request* r) {
  r->add_requester(nullptr, e);
  v->on_request_script_hook(e, r);
  return false;
}

bool pager_ctl::on_data_arrived(view* v, element* e, request* r) {
  r->add_requester(v, e);
  return false;
}

// Called by the page content box, whose own view is the print view. The request is passed on under
// the pager's element and that element's view.
bool pager_ctl::on_content_request(request* r) {
  view* v = element_view();
  return v && on_data_request(v, element_, r);
}

bool pager_ctl::on_content_data(request* r) {
  view* v = element_view();
  return v && on_data_arrived(v, element_, r);
}

bool pager_ctl::draw_background(view* v, gool::graphics*, element* e, gool::point) {
  if (e && print_target) layout_page_boxes(v, e);
  return false;
}

void register_pager_behaviors(const char* name) {
  // The two box kinds find their pager differently: "page-box" through its parent element,
  // "page-content-box" through the owner of its print view.
  static constexpr factory_row rows[] = {{"pager", register_factory_of<pager_ctl_factory>},
                                         {"page-box", register_factory_of<page_box_ctl_factory>},
                                         {"page-content-box", register_factory_of<page_content_box_ctl_factory>}};
  register_factory_row({rows, std::size(rows)}, name);
}

}  // namespace html::behavior
