// The plain editor as a control: its lines made when it attaches, its value, loading a text
// file into it and saving it back, and the old methods scripts call by name. A load that
// failed leaves the content alone and a text file is never read as markup; a save goes to a new file beside the target, which
// replaces it only once written whole.
#include "html/behaviors/plaintext_ctl.h"

#include "html/dom/document.h"
#include "html/dom/document_context.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "tool/os/replace_file.h"
#include "tool/url/url.h"

namespace html::behavior {

namespace {

tool::string plain_document_url_of(element* e) {
  document* d = e ? e->get_owner_document() : nullptr;
  return d ? d->get_url().href : tool::string();
}

tool::ustring plain_text_of_file(tool::bytes data) {
  if (data.length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) data.prune(3);
  return tool::ustring::construct_utf8(data);
}

tool::value plain_offset_value(int32_t offset) { return offset >= 0 ? tool::value::make_int(offset) : tool::value(); }

}  // namespace

plaintext_ctl::plaintext_ctl() = default;
plaintext_ctl::~plaintext_ctl() = default;

void register_plaintext_behavior(const char* name) { register_ctl_factory(tool::chars(name), new plaintext_ctl_factory()); }

bool plaintext_ctl::attach(view* v, element* e) {
  if (!richtext_ctl::attach(v, e)) return false;
  // Not marked as an editing host: layout gives the lines of a host caret placeholders of its
  // own, outside the history (a space before the first line once a step is laid out), and undo
  // would then replay paths into a tree they do not fit.
  tool::ustring value = e->attributes.get(attribute::id_value);
  if (!value.is_empty()) {
    set_content(v, value.to_slice());
  } else if (is_content_blank()) {
    remove_all_lines(v);
    e->append_child(node_handle(make_line({})), v);
  }
  if (v) v->request_update(e, 5);
  e->restyle_now(v);
  return true;
}

bool plaintext_ctl::is_content_blank() const {
  if (!element_) return true;
  for (const node_handle& n : element_->children) {
    if (n->is_element() ? !static_cast<element*>(n.ptr())->is_empty_content() : !n->is_blank()) return false;
  }
  return true;
}

bool plaintext_ctl::set_value(view* v, element*, const tool::value& value) {
  remove_all_lines(v);
  tool::ustring chars = value.is_undefined() || value.is_null() ? tool::ustring() : value.to_string();
  return set_content(v, chars.to_slice());
}

bool plaintext_ctl::get_value(view*, element*, tool::value& out) {
  out = tool::value::make_string(get_content_text().to_slice());
  return true;
}

int plaintext_ctl::is_empty(const element* e) const {
  if (!e) return 1;
  bool seen_empty_line = false;
  for (const node_handle& n : e->children) {
    if (!n->is_element() || static_cast<element*>(n.ptr())->children.is_empty()) continue;
    node* first = static_cast<element*>(n.ptr())->child(0).ptr();
    if (!first->is_text() || static_cast<text*>(first)->length() > 0 || seen_empty_line) return 0;
    seen_empty_line = true;
  }
  return 1;
}

bool plaintext_ctl::load_text(view* v, tool::wchars url) {
  if (!element_) return false;
  tool::string resolved = tool::url::combine_slice_w(plain_document_url_of(element_).to_slice(), url);
  tool::handle<request> r(new request(resolved.to_slice(), request::raw_data));
  r->requester = element_;
  load_request_ = r;
  if (v) v->load_request_async(r.ptr());
  return true;
}

bool plaintext_ctl::on_data_arrived(view* v, element* e, request* r) {
  r->add_requester(v, e);
  if (r != load_request_.ptr() || request::is_set(r->consumed)) return false;
  // Taken even when it failed: left unconsumed, the element would read the file as markup.
  r->consumed = 1;
  if (!r->ok) return false;
  remove_all_lines(v);
  return set_content(v, plain_text_of_file(r->data_bytes()).to_slice());
}

plaintext_ctl::save_result plaintext_ctl::save_text(tool::wchars url) {
  if (!element_ || !document_context(element_).is_feature_enabled(script_feature::file_access))
    return save_result::not_permitted;
  tool::string resolved = tool::url::combine_slice_w(plain_document_url_of(element_).to_slice(), url);
  tool::ustring path = tool::url::to_file_path_a(resolved.to_slice());
  if (path.is_empty()) return save_result::failed;
  tool::string bytes = tool::string::construct_from_wide(get_content_text().to_slice());
  bool saved = tool::save_file_replacing(path.to_slice(), tool::bytes(reinterpret_cast<const uint8_t*>(bytes.c_str()), bytes.length()));
  return saved ? save_result::saved : save_result::failed;
}

bool plaintext_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                                        tool::value& out) {
  auto is = [&](const char* n, size_t count) { return name == tool::chars(n) && argc == count; };
  if (is("loadDocument", 1)) {
    if (argv[0].is_undefined()) return false;
    load_text(v, argv[0].to_string().to_slice());
    out = tool::value::make_bool(true);
    return true;
  }
  if (is("saveDocument", 1)) {
    save_result result = save_text(argv[0].to_string().to_slice());
    out = result == save_result::saved        ? tool::value::make_bool(true)
          : result == save_result::not_permitted ? tool::value::make_error("file I/O is disabled")
                                                 : tool::value::make_error("failed to save document");
    return true;
  }
  if (is("setContent", 1) || is("setContent", 3)) {
    remove_all_lines(v);
    if (argc == 3)
      set_content(v, argv[0].to_string().to_slice(), argv[1].get_int32(0), argv[2].get_int32(0));
    else
      set_content(v, argv[0].to_string().to_slice());
    out = tool::value();
    return true;
  }
  if (is("getContent", 0)) {
    int32_t anchor_offset, caret_offset;
    tool::ustring chars = text_with_selection(anchor_offset, caret_offset);
    tool::value items[] = {tool::value::make_string(chars.to_slice()), plain_offset_value(anchor_offset), plain_offset_value(caret_offset)};
    out = tool::value::make_array_of(tool::slice<tool::value>(items, 3));
    return true;
  }
  if (is("emptyDocument", 0)) {
    remove_all_lines(v);
    if (element_) element_->append_child(node_handle(make_line({})), v);
    changed_unrecorded(v);
    out = tool::value();
    return true;
  }
  return richtext_ctl::call_method_by_name(v, e, name, argv, argc, out);
}

}  // namespace html::behavior
