// Fuzzes tables, grids and stacks in whole documents: the input's markup gets table markup with
// extreme spans and mixed row groups, and grid templates, areas and positions around 9999 picked
// by the operations; the page is laid out at random sizes and painted into a 256 x 256 surface.
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz_document.h"
#include "gool/bitmap.h"
#include "html/dom/element.h"
#include "platform/windows/d2d/application.h"

namespace {

const char* const table_grid_fuzz_pieces[] = {
    "<table>", "</table>", "<tr>", "</tr>", "<td rowspan=20000>", "<td colspan=20000>", "<td rowspan=0 colspan=-3>",
    "<td colspan=99999999>", "<th rowspan=7>", "<tbody>", "<thead>", "<tfoot>", "</tbody>", "<caption>c</caption>",
    "<div style='flow:grid'>", "<div style='flow:\"a a b\" \"c 1 b\" \"9999 10000 x\"'>", "<div style='flow:row(p, q r)'>",
    "<div style='flow:stack'>", "</div>", "<p style='left:9999#;top:10000#'>x</p>", "<p style='left:0#;right:-1#'>",
    "<p style='float:b;width:1*;height:2*'>", "<p x=10px y=50% width=200% height=1*>", "<table style='border-collapse:collapse'>",
    "<table fixedlayout style='direction:rtl'>", "<tr style='visibility:collapse'>", "<tr style='display:none'>", "text",
    "<div style='flow:grid;flow-columns:repeat(99999, 1px) minmax(10px) minmax(5px,1px);flow-rows:1* max-content min-content'>",
    "<p style='left:1#;right:9999#;top:1#;bottom:9999#'>",
};

gool::size table_grid_fuzz_size(fuzz_bytes& in) { return {int(in.half() % 3000) - 16, int(in.half() % 3000) - 16}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The markup is spliced from pieces the first bytes pick, then the input's own markup follows.
  std::string input(reinterpret_cast<const char*>(data), size);
  fuzz_bytes picks{data, std::min<size_t>(size, 24)};
  std::string markup;
  while (picks.more()) markup += table_grid_fuzz_pieces[picks.small(int(std::size(table_grid_fuzz_pieces)))];
  markup += input.substr(std::min<size_t>(size, 24));
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  html::document* doc = page.doc.ptr();
  fuzz_bytes in = page.ops();
  auto* app = static_cast<d2d::application*>(mswin::application::instance());
  tool::handle<gool::bitmap> target(new gool::bitmap({256, 256}, true, true));
  for (int step = 0; step < 3; ++step) {
    gool::size at = table_grid_fuzz_size(in);
    v->client_size = at;
    doc->layout_as_root(v, at);
    v->on_idle();
    if (!app) continue;
    tool::handle<gool::graphics> g = app->create_bits_graphics(target.ptr(), 0xFFFFFFFF);
    if (g) doc->draw(v, g.ptr(), doc->get_position_in_view(v), true);
  }
  doc->dispose_node(v);
  return 0;
}
