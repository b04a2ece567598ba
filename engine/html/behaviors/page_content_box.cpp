// The page content box: a frame on the template's "pageframe" that cuts its document into
// pages at every new size and draws one page's slice of it. After a pagination the pager holds
// the document, out of the frame's children, so that the template's layout never lays it out
// again; a new size puts it back for the next pagination.
#include "gool/paint_guards.h"
#include "html/behaviors/pager_ctl.h"
#include "html/dom/document.h"
#include "html/layout/layout_data.h"
#include "html/view/event_behavior.h"
#include "html/view/print_view.h"
#include "tool/url/url.h"

namespace html::behavior {

namespace {

// Sets a field for a scope and puts its value back.
template <class T>
class pager_field_scope {
public:
  pager_field_scope(T& field, T value) : field_(field), saved_(field) { field = value; }
  ~pager_field_scope() { field_ = saved_; }
  pager_field_scope(const pager_field_scope&) = delete;
  pager_field_scope& operator=(const pager_field_scope&) = delete;

private:
  T& field_;
  T saved_;
};

html::print_view* pager_print_view(view* v) { return v && v->is_print_view() ? static_cast<html::print_view*>(v) : nullptr; }

}  // namespace

pager_ctl* page_content_box_ctl::pager_of(view* v) {
  html::print_view* pv = pager_print_view(v);
  element* owner = pv ? pv->owner_element.ptr() : nullptr;
  return owner ? static_cast<pager_ctl*>(owner->find_behavior(tool::chars("pager"))) : nullptr;
}

bool page_content_box_ctl::attach(view* v, element* e) {
  frame_ctl::attach(v, e);
  element_ = e;
  pager_ctl* pager = pager_of(v);
  if (!pager) return false;
  index = int(pager->content_boxes.length());
  page_no = index + (pager->page == pager_ctl::not_set ? 0 : pager->page);
  pager->content_boxes.push(this);
  return true;
}

bool page_content_box_ctl::on_data_request(view* v, element* e, request* r) {
  if (pager_ctl* pager = pager_of(v)) pager->on_content_request(r);
  return frame_ctl::on_data_request(v, e, r);
}

bool page_content_box_ctl::on_data_arrived(view* v, element* e, request* r) {
  pager_ctl* pager = pager_of(v);
  if (pager) pager->on_content_data(r);
  bool taken = frame_ctl::on_data_arrived(v, e, r);
  if (view* pager_view = pager ? pager->element_view() : nullptr) pager->repaginate(pager_view, pager->element_);
  return taken;
}

tool::string page_content_box_ctl::get_content_style_url(element* frame) {
  pager_ctl* pager = pager_of(frame->get_document_view());
  element* pager_element = pager ? pager->element_ : nullptr;
  html::document* owner = pager_element ? pager_element->get_owner_document() : nullptr;
  if (!owner) return {};
  tool::ustring setting = attribute_value(pager_element, "content-style");
  if (setting.is_empty()) return {};
  return tool::url::combine(owner->get_url().href.to_slice(), frame_narrow(setting).to_slice());
}

element* page_content_box_ctl::paged_document(pager_ctl* pager, element* e) const {
  if (pager->document) return pager->document.ptr();
  element* child = e->nth_element_child(0);
  return child && child->is_document() ? child : nullptr;
}

void page_content_box_ctl::on_size(view* v, element* e) {
  pager_ctl* pager = pager_of(v);
  if (!pager || pager->paginating) return;
  page_no = int(pager_print_view(v)->current_page);
  element* d = paged_document(pager, e);
  if (!d) return;
  if (e->get_size() == pager->paginated_size && pager->page_count() > 0) return;
  pager_field_scope<page_content_box_ctl*> busy(pager->paginating, this);
  paginate(v, e, pager, d);
}

void page_content_box_ctl::paginate(view* v, element* e, pager_ctl* pager, element* d) {
  tool::handle<element> held(d);
  if (e->child_count() == 0) {
    e->append_child(held, v);
    e->ensure_layout(v);
    d->drop_layout(v);
    pager->document.reset();
  }
  gool::size size = e->get_size();
  pager->paginated_size = size;
  d->layout_width(v, size.width);
  d->layout_height(v, size.height);
  d->ensure_layout(v);
  if (d->has_layout_data()) d->layout->scroll.x = d->layout->scroll.y = 0;
  if (view* pager_view = pager->element_view()) {
    event_behavior start(pager->element_, pager_ctl::pagination_start_event);
    start.set_source(pager->element_);
    pager_view->send_event(start);
  }
  int count = d->paginate_pages(v, size, pager->pages);
  pager->on_pagination_end(count);
  pager->document = held;
  d->remove_from_parent(false, v);
  if (e->has_layout_data() && e->layout->is_of_type(block_layout_data::block_type_id()))
    static_cast<block_layout_data*>(e->layout.ptr())->layout_children.clear();
  e->relayout_in_place(v, false);
}

bool page_content_box_ctl::draw_content(view* v, gool::graphics* gx, element* e, gool::point origin) {
  pager_ctl* pager = pager_of(v);
  if (!pager) return false;
  if (pager->paginating) return true;
  html::print_view* pv = pager_print_view(v);
  page_no = int(pv->current_page);
  element* d = paged_document(pager, e);
  if (!d || !d->has_layout_data()) return false;
  bool on_a_page = page_no >= 1 && page_no <= pager->page_count();
  int start = on_a_page ? pager->pages[size_t(page_no - 1)].start : 0;
  d->layout->scroll.x = 0, d->layout->scroll.y = start;
  gool::size size = e->get_size();
  int level = gx->save_state();
  gx->layer_count_ref().layer_count = 0;
  gx->translate(gool::pointf{float(origin.x), float(origin.y)});
  {
    gool::clip_guard clip(gx, gool::rect{0, 0, size.width, size.height}, true, 255);
    pager_field_scope<uint8_t> drawing(pv->paginating, uint8_t(1));
    // A page that is none of the document's shows its top, the first page's part.
    pager_field_scope<uint32_t> shown(pv->current_page, on_a_page ? pv->current_page : 1u);
    pager_field_scope<int32_t> top(pv->page_top, 0), bottom(pv->page_bottom, size.height);
    // The document is out of the template's tree: it is the root of what is drawn here.
    pager_field_scope<const element*> root(gx->drawn_root, d);
    // Drawn whole: outside the template's tree only its own draw sets up what its content
    // passes need.
    d->draw(v, gx, gool::point{0, 0}, true);
  }
  gx->pop_to_level(level);
  return true;
}

}  // namespace html::behavior
