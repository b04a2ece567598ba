// Script elements, script files and module files of a document context: each URL is loaded
// through the view at most once per document, and what runs is evaluated in the context with
// its errors reported, never passed on.
#include "html/markup/attribute_names.h"
#include "html/view/media_query.h"
#include "tool/url/url.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/module_loader.h"
#include "html/view/current_view.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {

// Resolves script URLs against the document, loads them synchronously through the view and
// evaluates the text. Script elements, script files and imported modules share scripts_, keyed by
// the resolved URL: the entry is made before loading or importing starts, so a second request for
// that URL, even one made while the first still runs, finds it. run_script_element and
// load_script_file go through load_through_view and then eval_in_context. load_module_url leaves
// the work to import_module_sync, and load_module_file returns plain text without touching
// scripts_. output offers a message to the script's handler before it goes to a view.
tool::string resolve_script_url(const tool::url& base, tool::chars url) {
  return tool::url::combine(base.href.to_slice(), url);
}

void context::eval_in_context(tool::chars text, const char* file_name, bool module, int first_line) {
  if (!ctx_) return;
  try {
    eval_or_throw(text, file_name, module ? JS_EVAL_TYPE_MODULE : JS_EVAL_TYPE_GLOBAL, first_line);
  } catch (const exec_exception&) {
    // The exception ends here, so callers cannot tell a script that threw from one that finished:
    // load_script_file returns true for both.
    report_exception();
  }
}

bool context::load_through_view(tool::chars url, tool::array<uint8_t>& data) {
  html::view* v = get_view();
  if (!v) return false;
  tool::handle<html::request> r(new html::request(url, html::request::script_data));
  r->requester = get_document();
  tool::handle<script_def> entry;
  // An entry the caller has made carries the request while the synchronous load runs; it is
  // cleared below whether the load worked or not.
  if (scripts_.find(tool::string(url), entry)) entry->pending = r;
  bool loaded = v->load_request_sync(r.ptr(), true) && r->ok;
  if (loaded) data = tool::array<uint8_t>(r->data_bytes());
  if (entry) entry->pending = nullptr;
  // An empty body counts as a failed load, so load_script_file throws for a zero-length file.
  return loaded && !data.is_empty();
}

void context::run_script_element(html::element* e) {
  tool::handle<html::element> element(e);
  if (!element) return;
  // Set ahead of the early returns, so an element skipped for its media query or blank text is
  // marked as well.
  element->internal_flags |= html::flag::script_run;
  html::view* v = get_view();
  html::document* d = get_document();
  tool::ustring src = element->attributes.get(html::attribute::id_src);
  tool::ustring media = element->attributes.get(html::attribute::id_media);
  bool module = element->attributes.get(html::attribute::id_type) == u"module";
  tool::string document_url = d ? d->get_url().href : tool::string();
  if (!media.is_empty() && !html::media_text_holds(v, d, media.to_slice(), document_url.to_slice(), element->source_line()))
    return;
  if (src.is_empty()) {
    tool::ustring text = element->get_text();
    if (tool::trim(text.to_slice()).empty()) return;
    // Passing the element's own line makes error positions refer to the document; a source line of
    // 0 becomes 1.
    eval_in_context(tool::to_utf8_bom(text.to_slice(), false).to_slice(), document_url.c_str(), module, std::max(element->source_line(), 1));
    return;
  }
  tool::string url = resolve_script_url(d ? d->get_url() : tool::url(), tool::to_utf8_bom(src.to_slice(), false).to_slice());
  if (scripts_.exists(url)) return;
  // The entry stays when the load fails, so a later element with the same URL does not try again.
  scripts_(url) = new script_def();
  tool::array<uint8_t> data;
  if (load_through_view(url.to_slice(), data))
    eval_in_context(tool::chars(reinterpret_cast<const char*>(data.begin()), data.length()), url.c_str(), module, 1);
}

bool context::load_script_file(tool::chars url_text) {
  html::document* d = get_document();
  tool::string url = resolve_script_url(d ? d->get_url() : tool::url(), url_text);
  if (scripts_.exists(url)) return false;
  scripts_(url) = new script_def();
  tool::array<uint8_t> data;
  // Unlike a script element, which ignores a failed load, this tells the calling script. The entry
  // remains, so repeating the call returns false.
  if (!load_through_view(url.to_slice(), data)) throw om::type_error("script file not found");
  eval_in_context(tool::chars(reinterpret_cast<const char*>(data.begin()), data.length()), url.c_str(), false, 1);
  return true;
}

hvalue context::load_module_url(tool::chars url_text) {
  html::document* d = get_document();
  tool::string url = resolve_script_url(d ? d->get_url() : tool::url(), url_text);
  tool::handle<script_def> entry;
  if (!scripts_.find(url, entry)) {
    entry = new script_def();
    scripts_(url) = entry;
    entry->value = hvalue::adopt(import_module_sync(ctx_, url.c_str()));
  }
  // A repeated request gets the stored value without importing again.
  return entry->value;
}

tool::string context::load_module_file(tool::chars url) {
  html::view* v = get_view();
  if (!v) return {};
  tool::handle<html::request> r(new html::request(url, html::request::script_data));
  r->requester = get_document();
  if (!v->load_request_sync(r.ptr(), true) || !r->ok) {
    tool::string name(url);
    // Failure leaves a pending ReferenceError in the engine as well as the empty string returned.
    JS_ThrowReferenceError(ctx_, "could not load module filename '%s'", name.c_str());
    return {};
  }
  tool::bytes data = r->data_bytes();
  return tool::string(tool::chars(reinterpret_cast<const char*>(data.start), data.length));
}

void context::output(int subsystem, int severity, tool::wchars text) {
  if (ctx_ && output_handler_.is_function(ctx_)) {
    try {
      // A handler that returns true has dealt with the message; false or an exception lets it go
      // on to the view.
      if (call_bool(output_handler_.get(), subsystem, severity, text)) return;
    } catch (const exec_exception&) {
      report_exception();
    }
  }
  html::view* v = get_view();
  if (!v) v = html::current_view();
  if (v) v->debug_output(subsystem, severity, text);
}

}  // namespace qjs
