// The frame's script class "frame" and the calls by name: loading markup, files and the empty
// document, saving the hosted document, its media variables, URL and debug mode. Both are thin
// layers over the frame's own operations; a remote document may not write files through them.
#include <cstdio>

#include "api/named_passport.h"
#include "html/behaviors/frame_ctl.h"
#include "html/behaviors/script_markup.h"
#include "html/markup/ostream.h"
#include "html/view/view.h"
#include "tool/text/string_convert.h"
#include "tool/url/url.h"
#include "xdomjs/runtime/object_proxy.h"

namespace html::behavior {

namespace {

constexpr tool::chars empty_markup("<html><body></body></html>");

frame_ctl& frame_of(trovex::om::iasset* a) { return *static_cast<frame_ctl*>(static_cast<ctl*>(a)); }

// The frame element when it is shown in a view, with that view.
element* shown_frame(frame_ctl& f, view*& v) {
  element* frame = f.frame_element();
  v = frame ? frame->get_document_view() : nullptr;
  return v && frame->get_owner_document() ? frame : nullptr;
}

// The markup given loaded as the frame's document under the script's URL.
tool::value load_markup(frame_ctl& f, view* v, element* frame, const tool::value& markup, tool::wchars url) {
  tool::string text;
  tool::bytes bytes;
  if (!markup_bytes(markup, text, bytes)) return tool::value::make_error("string or bytes expected");
  return tool::value::make_bool(f.load_document(v, frame, script_url(frame, url).to_slice(), bytes, {}));
}

bool load_empty(frame_ctl& f, view* v, element* frame) {
  return f.load_document(v, frame, tool::chars("about:blank"), tool::bytes(reinterpret_cast<const uint8_t*>(empty_markup.start), empty_markup.length),
                         tool::chars("utf-8"));
}

// Writes the hosted document to the file a path or "file:"/"home:" URL names. A remote
// document writes no file, whatever it names.
bool save_document(element* frame, tool::wchars path) {
  document* owner = frame ? frame->get_owner_document() : nullptr;
  if (!owner || owner->is_remote()) return false;
  tool::ustring file = tool::url::to_file_path_w(path);
  if (file.is_empty()) return false;
  std::FILE* out = std::fopen(tool::to_utf8_bom(file.to_slice(), false).c_str(), "wb");
  if (!out) return false;
  tool::array<uint8_t> bytes = document_bytes(frame);
  bool whole = std::fwrite(bytes.data(), 1, bytes.length(), out) == bytes.length();
  return std::fclose(out) == 0 && whole;
}

tool::value media_vars_value(const frame_ctl& f) {
  tool::value map = tool::value::make_map();
  for (const auto& item : f.media_vars.items()) map.set_map_item(tool::value::make_string(item.key.to_slice()), item.val);
  return map;
}

// Sets the frame's media variables from a map; false for anything else or a frame not shown.
bool assign_media_vars(frame_ctl& f, const tool::value& given, bool clear_first) {
  view* v = nullptr;
  element* frame = shown_frame(f, v);
  tool::value map = plain_value(given);
  if (!frame || !map.is_map()) return false;
  f.set_media_vars(v, frame, map, clear_first);
  return true;
}

bool frame_load_html_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  frame_ctl& f = frame_of(a);
  view* v = nullptr;
  element* frame = shown_frame(f, v);
  tool::value loaded = frame && argc >= 2 ? load_markup(f, v, frame, argv[0], argv[1].to_string().to_slice()) : tool::value();
  *out = tool::value::make_bool(!loaded.is_error_string() && loaded.get_bool());
  return true;
}

bool frame_load_file_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  frame_ctl& f = frame_of(a);
  view* v = nullptr;
  element* frame = shown_frame(f, v);
  if (frame && argc >= 1) {
    tool::chars base = frame->get_owner_document()->get_url().href.to_slice();
    f.request_document(v, frame, tool::url::combine_slice_w(base, argv[0].to_string().to_slice()).to_slice(), nullptr);
  }
  *out = tool::value::make_bool(frame != nullptr && argc >= 1);
  return true;
}

bool frame_load_empty_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  frame_ctl& f = frame_of(a);
  view* v = nullptr;
  element* frame = shown_frame(f, v);
  *out = tool::value::make_bool(frame && load_empty(f, v, frame));
  return true;
}

bool frame_save_file_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  bool saved = argc >= 1 && save_document(frame_of(a).frame_element(), argv[0].to_string().to_slice());
  *out = saved ? tool::value::make_bool(true) : tool::value::make_error("file I/O error");
  return true;
}

bool frame_save_bytes_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  tool::array<uint8_t> bytes = document_bytes(frame_of(a).frame_element());
  *out = tool::value::make_bytes(bytes.to_slice());
  return true;
}

bool frame_media_vars_member(trovex::om::iasset* a, tool::value* out) {
  *out = media_vars_value(frame_of(a));
  return true;
}

bool frame_set_media_vars_member(trovex::om::iasset* a, tool::value* given) { return assign_media_vars(frame_of(a), *given, false); }

bool frame_url_member(trovex::om::iasset* a, tool::value* out) {
  document* d = frame_ctl::hosted_document(frame_of(a).frame_element());
  tool::ustring url = d ? tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(d->get_url().href.c_str()),
                                                                     d->get_url().href.length()))
                        : tool::ustring();
  *out = tool::value::make_string(url.to_slice());
  return true;
}

bool frame_set_url_member(trovex::om::iasset* a, tool::value* given) {
  document* d = frame_ctl::hosted_document(frame_of(a).frame_element());
  if (!d) return false;
  d->set_url(tool::url(frame_narrow(given->to_string()).to_slice()));
  return true;
}

bool frame_debug_mode_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_bool(frame_of(a).debug_mode);
  return true;
}

bool frame_set_debug_mode_member(trovex::om::iasset* a, tool::value* given) {
  frame_of(a).debug_mode = given->get_bool();
  return true;
}

bool frame_document_member(trovex::om::iasset* a, tool::value* out) {
  document* d = frame_ctl::hosted_document(frame_of(a).frame_element());
  *out = d ? tool::value::make_resource(d) : tool::value::make_null();
  return true;
}

constexpr trovex::om::named_method frame_methods[] = {
    {"loadHtml", 2, trovex::om::native<frame_load_html_member>},   {"loadFile", 1, trovex::om::native<frame_load_file_member>},
    {"loadEmpty", 0, trovex::om::native<frame_load_empty_member>}, {"saveFile", 1, trovex::om::native<frame_save_file_member>},
    {"saveBytes", 0, trovex::om::native<frame_save_bytes_member>},
};
constexpr trovex::om::named_property frame_properties[] = {
    {"mediaVars", trovex::om::native<frame_media_vars_member>, trovex::om::native<frame_set_media_vars_member>},
    {"url", trovex::om::native<frame_url_member>, trovex::om::native<frame_set_url_member>},
    {"debugMode", trovex::om::native<frame_debug_mode_member>, trovex::om::native<frame_set_debug_mode_member>},
    {"document", trovex::om::native<frame_document_member>, nullptr},
};

// "loadDocument" with one argument: a URL is requested, bytes load at once.
tool::value load_document_call(frame_ctl& f, view* v, element* frame, const tool::value& given) {
  tool::value data = plain_value(given);
  document* owner = frame->get_owner_document();
  if (data.is_string()) {
    tool::string url = tool::url::combine(owner->get_url().href.to_slice(), frame_narrow(data.get_string()).to_slice());
    f.request_document(v, frame, url.to_slice(), nullptr);
    return tool::value::make_bool(true);
  }
  if (data.type() != tool::value::t_bytes) return tool::value::make_error("string or bytes expected");
  return tool::value::make_bool(f.load_document(v, frame, owner->get_url().href.to_slice(), data.get_bytes(), tool::chars("utf-8")));
}

}  // namespace

void* frame_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("frame", frame_methods, frame_properties);
  return record.current();
}

bool frame_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc, tool::value& out) {
  if (!e->get_owner_document()) return false;
  if (name == tool::chars("clearDocument") && argc == 0) {
    load_empty(*this, v, e);
  } else if (name == tool::chars("saveDocument") && argc == 0) {
    tool::array<uint8_t> bytes = document_bytes(e);
    out = tool::value::make_bytes(bytes.to_slice());
  } else if (name == tool::chars("saveDocument") && argc == 1) {
    out = argv[0].is_string() ? tool::value::make_bool(save_document(e, argv[0].get_string().to_slice()))
                              : tool::value::make_error("path is not a string");
  } else if (name == tool::chars("mediaVars") && argc == 0) {
    out = media_vars_value(*this);
  } else if (name == tool::chars("mediaVars") && (argc == 1 || argc == 2)) {
    assign_media_vars(*this, argv[0], argc == 2 && argv[1].get_bool());
  } else if (name == tool::chars("loadDocument") && argc == 1) {
    out = load_document_call(*this, v, e, argv[0]);
  } else if (name == tool::chars("loadDocument") && argc == 2) {
    if (!argv[1].is_string()) return false;
    out = load_markup(*this, v, e, argv[0], argv[1].get_string().to_slice());
  } else {
    return false;
  }
  return true;
}

}  // namespace html::behavior
