// Pages laid out by the engine and by litehtml in the same run: a view whose paragraphs the
// Direct2D back end shapes, as a window's are, with markup parsed and styled into it before any
// timing; and the display defaults litehtml's empty master sheet lacks.
#pragma once

#include <benchmark/benchmark.h>
#include <litehtml/litehtml.h>

#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"
#include "platform/windows/d2d/text_analysis.h"

class shaping_view : public html::view {
public:
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) override {
    return d2d::analyze_text_flow(this, block, flow, nodes);
  }
};

// A parsed and styled document in its own view, not laid out yet.
struct styled_page {
  tool::handle<shaping_view> view{new shaping_view};
  tool::handle<html::document> doc{new html::document(u"bench://page.htm", html::tag::id_html)};

  styled_page(const std::string& markup, gool::size size) {
    view->client_size = size;
    doc->attach_view(view.ptr());
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "bench://page.htm", false);
    html::parse_document(view.ptr(), in, doc.ptr());
    doc->number_children();
    doc->update_state_styles(view.ptr());
  }
  ~styled_page() { doc->dispose_node(nullptr); }
  styled_page(const styled_page&) = delete;
  styled_page& operator=(const styled_page&) = delete;

  void lay_out() { doc->layout_as_root(view.ptr(), view->client_size); }

  size_t count_elements() const {
    size_t n = 0;
    std::vector<html::element*> stack{doc.ptr()};
    while (!stack.empty()) {
      html::element* e = stack.back();
      stack.pop_back();
      ++n;
      for (html::element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) stack.push_back(c);
    }
    return n;
  }
};

// Each iteration parses and styles the markup untimed, then times its layout at the size.
inline void time_page_layout(benchmark::State& state, const std::string& markup, gool::size size) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* page = new styled_page(markup, size);
    state.ResumeTiming();
    page->lay_out();
    benchmark::DoNotOptimize(page->doc->layout.ptr());
    state.PauseTiming();
    delete page;
    state.ResumeTiming();
  }
}

// What the engine's master sheet gives the pages' elements and litehtml has no sheet for.
inline const char* const litehtml_master_sheet =
    "html, body, div, p, section, h1, h2, table, tr, td { display: block; }\n"
    "head, style, title, script { display: none; }\n"
    "span, em { display: inline; }\n"
    "em { font-style: italic; }\n"
    "h2 { font-weight: bold; }\n";

inline litehtml::context* litehtml_context_with(const std::string& master_sheet) {
  auto* made = new litehtml::context;
  made->load_master_stylesheet(master_sheet.c_str());
  return made;
}

inline litehtml::context& litehtml_page_context() {
  static litehtml::context* c = litehtml_context_with(litehtml_master_sheet);
  return *c;
}

// The same with tables laid out as tables, for the table benchmark.
inline litehtml::context& litehtml_table_context() {
  static litehtml::context* c = litehtml_context_with(std::string(litehtml_master_sheet) +
                                                      "table { display: table; } tbody { display: table-row-group; }\n"
                                                      "tr { display: table-row; } td { display: table-cell; }\n");
  return *c;
}
