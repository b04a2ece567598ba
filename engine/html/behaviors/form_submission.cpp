// The form's submission: its values become a request to its HTTP or HTTPS action (a GET with
// the values in the query, a URL-encoded POST, or a multipart POST that carries the upload
// files), loaded into the frame its "target" names, else the frame showing the form.
#include "html/behaviors/form_ctl.h"

#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/multipart_writer.h"
#include "html/markup/request.h"
#include "html/markup/url_origin.h"
#include "html/view/view.h"
#include "tool/os/mapped_file.h"
#include "tool/os/paths.h"
#include "tool/text/string_convert.h"
#include "tool/url/mime_types.h"
#include "tool/url/url.h"
#include "tool/value/value_items.h"

namespace html::behavior {

namespace {

tool::ustring form_attribute(element* form, const char* name) {
  return form->attributes.get(attribute_id_of_cstr(name));
}

// The frame that shows what the submission answers: the one the target names, its parent's
// (the frame holding the form's frame's document) or none (the view's own document).
element* target_frame(view* v, element* form, document* d) {
  element* host = d->parent();
  tool::ustring target = form_attribute(form, "target");
  if (target.is_empty()) return host;
  if (target == tool::ustring(u"_parent")) {
    document* parent = host ? host->get_owner_document() : nullptr;
    return parent ? parent->parent() : nullptr;
  }
  if (target == tool::ustring(u"_top")) return nullptr;
  tool::ustring selector = tool::ustring(u"frame[name='") + target.to_slice() + tool::wchars(u"'],frame#") + target.to_slice();
  document* root = v->get_document();
  element* named = root ? select_first(v, root, selector.to_slice(), false, true) : nullptr;
  return named ? named : host;
}

}  // namespace

void form_ctl::perform_submission(view* v, element* form, const tool::value& data) {
  element_handle hold(form);
  tool::handle<document> d(form->get_owner_document());
  if (!d) return;
  tool::ustring action = form_attribute(form, "action");
  tool::string url = action.is_empty() ? d->get_url().href
                                       : tool::url::combine_slice_w(d->get_url().href.to_slice(), action.to_slice());
  tool::url parsed(url.to_slice());
  if (parsed.host.is_empty() || !is_network_url(parsed)) return;
  element* target = target_frame(v, form, d.ptr());
  bool post = form_attribute(form, "method") == tool::ustring(u"post");
  bool multipart = form_attribute(form, "enctype") == tool::ustring(u"multipart/form-data");

  tool::handle<request> r(new request(url.to_slice(), request::document_data));
  if (has_file_field || multipart) {
    multipart_writer writer(r.ptr());
    tool::for_each(data, [&](const tool::value& key, const tool::value& item) {
      add_multipart_item(writer, key, item);
      return true;
    });
  } else {
    tool::for_each(data, [&](const tool::value& key, const tool::value& item) {
      add_url_parameter(r.ptr(), key, item);
      return true;
    });
  }
  r->method = post || has_file_field || multipart ? "POST" : "GET";
  r->requester = target;
  r->initiator = form;
  if (target) r->add_requester(v, target);
  v->load_request_async(r.ptr());
}

void form_ctl::add_url_parameter(request* r, const tool::value& key, const tool::value& item) {
  if (item.is_undefined()) return;
  r->parameters.push({key.to_string(), item.to_string()});
}

void form_ctl::add_multipart_item(multipart_writer& w, const tool::value& key, const tool::value& item) {
  if (item.is_undefined()) return;
  tool::ustring name = key.to_string();
  if (!item.is_string() || item.units() != file_units) {
    w.add_field(name.to_slice(), item.to_string().to_slice());
    return;
  }
  tool::ustring path = item.get_string();
  tool::mm_file file;
  if (!file.open(path.to_slice(), false)) return;
  tool::path_parts parts = tool::split_path(path.to_slice());
  tool::ustring file_name = parts.file_name + parts.extension.to_slice();
  tool::string narrow;
  tool::wide_to_ansi(narrow, path.to_slice());
  tool::string type = tool::mime_type_of(narrow.to_slice());
  w.add_file(name.to_slice(), tool::bytes(file.data, file.size), file_name.to_slice(), type.to_slice());
}

}  // namespace html::behavior
