// The pager's script class "pager" and its older calls by name: loading documents and
// templates, the current page, the page count, the job's name, the printer choice and
// printing. Each answers false (printers: undefined) while the pager's element is in no view.
#include <algorithm>

#include "api/named_passport.h"
#include "gool/application.h"
#include "html/behaviors/pager_ctl.h"
#include "html/view/print_view.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"
#include "tool/value/value_numbers.h"

namespace html::behavior {

namespace {

pager_ctl& pager_of_asset(trovex::om::iasset* a) { return *static_cast<pager_ctl*>(static_cast<ctl*>(a)); }

// A script's URL text, resolved against the pager's document.
tool::string pager_url(pager_ctl& p, const tool::value& given) {
  tool::string text = tool::string::construct_from_wide(given.to_string().to_slice());
  html::document* owner = p.element_ ? p.element_->get_owner_document() : nullptr;
  if (!owner || text.is_empty()) return text;
  return tool::url::combine(owner->get_url().href.to_slice(), text.to_slice());
}

// Markup from a script: a byte array as it is, any other value's text in UTF-8.
tool::string pager_markup_of(const tool::value& given, bool mark) {
  constexpr uint32_t byte_buffer_kind = 6;
  if (given.type() == tool::value::t_bytes || (given.type() == tool::value::t_object && given.units() == byte_buffer_kind)) {
    tool::bytes b = given.get_bytes();
    return tool::string(reinterpret_cast<const char*>(b.start), b.length);
  }
  return tool::to_utf8_bom(given.to_string().to_slice(), mark);
}

tool::bytes pager_bytes_of(const tool::string& s) { return tool::bytes(reinterpret_cast<const uint8_t*>(s.c_str()), s.length()); }

// A script's text in the system code page, as the older calls pass URLs on.
tool::string pager_ansi_text(const tool::value& given) {
  tool::string out;
  tool::wide_to_ansi(out, given.to_string().to_slice());
  return out;
}

tool::value pager_printers_value() {
  tool::array<gool::printer_info> list;
  if (gool::application* app = gool::application::current()) app->get_printers(list);
  tool::value out = tool::value::make_array(0);
  for (const gool::printer_info& p : list) {
    tool::value item = tool::value::make_map();
    auto set = [&item](const char16_t* key, const tool::value& v) { item.set_map_item(tool::value::make_string(tool::wchars(key)), v); };
    set(u"id", tool::value::make_string(p.id.to_slice()));
    set(u"name", tool::value::make_string(p.name.to_slice()));
    set(u"shareName", tool::value::make_string(p.share_name.to_slice()));
    set(u"comment", tool::value::make_string(p.comment.to_slice()));
    set(u"location", tool::value::make_string(p.location.to_slice()));
    set(u"isDefault", tool::value::make_bool(p.is_default != 0 && p.is_default != 255));
    out.push(item);
  }
  return out;
}

bool pager_load_file_member(trovex::om::iasset* a, uintptr_t, const tool::value* argv, tool::value* out) {
  pager_ctl& p = pager_of_asset(a);
  p.document.reset();
  view* v = p.element_view();
  tool::string templ = pager_url(p, argv[1]);
  bool ok = v && (templ.is_empty() || p.load_template(templ.to_slice())) && p.load_document_url(pager_url(p, argv[0]).to_slice());
  if (ok) p.repaginate(v, p.element_);
  *out = tool::value::make_bool(ok);
  return true;
}

bool pager_load_html_member(trovex::om::iasset* a, uintptr_t, const tool::value* argv, tool::value* out) {
  pager_ctl& p = pager_of_asset(a);
  view* v = p.element_view();
  tool::string templ = pager_url(p, argv[2]);
  bool ok = v && (templ.is_empty() || p.load_template(templ.to_slice()));
  if (ok) {
    p.document.reset();
    tool::string markup = pager_markup_of(argv[0], false);
    p.load_document_html(v, p.element_, pager_bytes_of(markup), pager_url(p, argv[1]).to_slice());
  }
  *out = tool::value::make_bool(ok);
  return true;
}

template <int which>
bool pager_choose_member(trovex::om::iasset* a, uintptr_t, const tool::value* argv, tool::value* out) {
  pager_ctl& p = pager_of_asset(a);
  view* v = p.element_view();
  if (v) {
    tool::ustring name = which == 2 ? argv[0].to_string() : tool::ustring();
    p.choose_printer(which == 1 ? nullptr : v, name.to_slice());
  }
  *out = tool::value::make_bool(v != nullptr);
  return true;
}

bool pager_print_member(trovex::om::iasset* a, uintptr_t, const tool::value* argv, tool::value* out) {
  *out = tool::value::make_bool(pager_of_asset(a).print(argv[0]));
  return true;
}

bool pager_printers_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  *out = pager_of_asset(a).element_view() ? pager_printers_value() : tool::value();
  return true;
}

bool pager_pages_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(pager_of_asset(a).page_count());
  return true;
}

bool pager_page_member(trovex::om::iasset* a, tool::value* out) {
  int32_t page = pager_of_asset(a).page;
  *out = tool::value::make_int(page == pager_ctl::not_set ? 0 : page);
  return true;
}

bool pager_set_page_member(trovex::om::iasset* a, tool::value* given) { return pager_of_asset(a).set_page(given->get_int32()); }

bool pager_document_name_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_string(pager_of_asset(a).document_name.to_slice());
  return true;
}

bool pager_set_document_name_member(trovex::om::iasset* a, tool::value* given) {
  pager_of_asset(a).document_name = given->to_string();
  return true;
}

bool pager_document_member(trovex::om::iasset* a, tool::value* out) {
  element* d = pager_of_asset(a).document.ptr();
  *out = d ? tool::value::make_resource(d) : tool::value::make_null();
  return true;
}

constexpr trovex::om::named_method pager_methods[] = {
    {"loadFile", 2, trovex::om::native<pager_load_file_member>},
    {"loadHtml", 3, trovex::om::native<pager_load_html_member>},
    {"selectPrinterDialog", 0, trovex::om::native<pager_choose_member<0>>},
    {"selectDefaultPrinter", 0, trovex::om::native<pager_choose_member<1>>},
    {"selectPrinter", 1, trovex::om::native<pager_choose_member<2>>},
    {"print", 1, trovex::om::native<pager_print_member>},
    {"printers", 0, trovex::om::native<pager_printers_member>},
};
constexpr trovex::om::named_property pager_properties[] = {
    {"pages", trovex::om::native<pager_pages_member>, nullptr},
    {"page", trovex::om::native<pager_page_member>, trovex::om::native<pager_set_page_member>},
    {"documentName", trovex::om::native<pager_document_name_member>, trovex::om::native<pager_set_document_name_member>},
    {"document", trovex::om::native<pager_document_member>, nullptr},
};

// "loadDocument" with a template and a document URL.
tool::value pager_load_both_call(pager_ctl& p, view* v, element* e, const tool::value* argv) {
  p.document.reset();
  if (!p.load_template(pager_ansi_text(argv[0]).to_slice()))
    return tool::value::make_error("loading template");
  if (!p.load_document_url(pager_ansi_text(argv[1]).to_slice()))
    return tool::value::make_error("loading document");
  p.repaginate(v, e);
  return tool::value::make_bool(true);
}

tool::value pager_load_html_call(pager_ctl& p, view* v, element* e, const tool::value* argv) {
  if (argv[0].type() != tool::value::t_bytes && !argv[0].is_string()) return tool::value::make_error("bytes or string expected");
  tool::string markup = pager_markup_of(argv[0], true);
  p.document.reset();
  p.load_template({});
  p.load_document_html(v, e, pager_bytes_of(markup), pager_ansi_text(argv[1]).to_slice());
  return tool::value::make_bool(true);
}

}  // namespace

bool pager_ctl::choose_printer(view* parent, tool::wchars name) {
  gool::application* app = gool::application::current();
  tool::handle<gool::print_target> chosen = app ? app->print_setup_dialog(parent, name) : nullptr;
  view* v = element_view();
  if (!chosen || !v) return false;
  print_target = chosen;
  repaginate(v, element_);
  return true;
}

void* pager_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("pager", pager_methods, pager_properties);
  return record.current();
}

bool pager_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc, tool::value& out) {
  auto is = [&](const char* n, size_t count) { return name == tool::chars(n) && argc == count; };
  if (is("pageNo", 0)) {
    out = tool::value::make_int(page == not_set ? 0 : page);
  } else if (is("pageNo", 1)) {
    page = std::clamp(tool::to_int_rounded(argv[0]), 1, std::max(1, page_count()));
    v->refresh_element_area(e, {});
    out = tool::value::make_int(page);
  } else if (is("print", 0)) {
    print_pages(v, e, {});
  } else if (is("print", 1)) {
    if (argv[0].is_array() || (argv[0].type() == tool::value::t_object && argv[0].units() == 0))
      print(argv[0]);
    else
      out = tool::value::make_error("expecting array of page numbers");
  } else if (is("pagesTotal", 0)) {
    out = tool::value::make_int(page_count());
  } else if (is("printers", 0)) {
    out = pager_printers_value();
  } else if (is("selectPrinter", 0) || is("selectPrinter", 1)) {
    if (choose_printer(v, {})) out = tool::value::make_bool(true);
  } else if (is("selectDefaultPrinter", 0)) {
    if (choose_printer(nullptr, {})) out = tool::value::make_bool(true);
  } else if (is("setPrinter", 1)) {
    if (choose_printer(v, argv[0].to_string().to_slice())) out = tool::value::make_bool(true);
  } else if (is("loadDocument", 1)) {
    document.reset();
    tool::string url = pager_ansi_text(argv[0]);
    if (!url.is_empty()) load_document_url(url.to_slice());
    out = tool::value::make_bool(true);
  } else if (is("loadDocument", 2)) {
    out = pager_load_both_call(*this, v, e, argv);
  } else if (is("loadHtml", 2)) {
    out = pager_load_html_call(*this, v, e, argv);
  } else if (is("setDocumentName", 1)) {
    document_name = argv[0].to_string();
  } else {
    return false;
  }
  return true;
}

}  // namespace html::behavior
