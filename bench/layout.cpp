// Layout of a generated page of about 20,000 boxes (sections of nested blocks with margins,
// floats and absolutely positioned boxes, then 2,000 striped rows of fixed height) at 800 px,
// against litehtml laying out the same markup in the same run. Both documents are parsed and
// styled before the clock runs; a relayout after one changed box is set beside litehtml's full
// layout, which is all it has. The root hides its overflow: litehtml has no scrollbars, and a
// page taller than the window would otherwise be laid out again for the width the bar leaves.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "litehtml_container.h"
#include "page_layout.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"

namespace {

constexpr int layout_sections = 250, layout_rows = 2000, layout_width = 800;

const std::string& boxes_page() {
  static const std::string text = [] {
    std::string s =
        "<html><head><style>\n"
        "html { overflow: hidden; }\n"
        "body { margin: 8px; }\n"
        ".sec { position: relative; margin: 10px 0; padding: 4px; border: 1px solid #888; }\n"
        ".fl { float: left; width: 80px; height: 60px; margin: 0 8px 8px 0; }\n"
        ".abs { position: absolute; right: 10px; top: 10px; width: 40px; height: 20px; }\n"
        ".box { margin: 6px 4px; padding: 2px; border: 1px solid #ccc; }\n"
        ".in { margin: 4px 0; padding: 0 6px; }\n"
        ".in div { height: 8px; margin: 3px 0; }\n"
        ".row { height: 18px; }\n"
        ".row.odd { background: #eef; }\n"
        ".row.even { background: #fff; }\n"
        ".row div { float: left; width: 30%; height: 18px; }\n"
        "</style></head><body>";
    for (int i = 0; i < layout_sections; ++i) {
      s += "<div class=\"sec\" id=\"s" + std::to_string(i) + "\"><div class=\"fl\"></div><div class=\"abs\"></div>";
      for (int b = 0; b < 10; ++b) s += "<div class=\"box\"><div class=\"in\"><div></div></div><div class=\"in\"><div></div></div></div>";
      s += "</div>";
    }
    for (int r = 0; r < layout_rows; ++r)
      s += std::string("<div class=\"row ") + (r % 2 ? "odd" : "even") + "\"><div></div><div></div></div>";
    return s + "</body></html>";
  }();
  return text;
}

void ours_layout(benchmark::State& state) { time_page_layout(state, boxes_page(), {layout_width, 600}); }

// One box in the middle of the sections changes its height; the idle pass restyles it and lays
// out what the change reaches.
void ours_relayout(benchmark::State& state) {
  styled_page page(boxes_page(), {layout_width, 600});
  page.lay_out();
  html::element* section = page.doc->find_by_id(tool::wchars(u"s125"));
  html::element* box = section ? section->get_first_element_child() : nullptr;
  if (!box) {
    state.SkipWithError("no box to change");
    return;
  }
  bool tall = false;
  for (auto _ : state) {
    tall = !tall;
    box->set_attribute(html::attribute::id_style, tall ? tool::ustring(u"height:90px") : tool::ustring(u"height:60px"),
                       page.view.ptr());
    page.view->on_idle();
  }
}

void peer_litehtml_layout(benchmark::State& state) {
  quiet_container container;
  for (auto _ : state) {
    state.PauseTiming();
    litehtml::document::ptr doc = litehtml::document::createFromString(boxes_page().c_str(), &container, &litehtml_page_context());
    state.ResumeTiming();
    benchmark::DoNotOptimize(doc->render(layout_width));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(ours_layout)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_relayout)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_litehtml_layout)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  html::init_name_registries(true);
  {
    styled_page page(boxes_page(), {layout_width, 600});
    page.lay_out();
    // The root is the window's height; the body shows that both sides laid out all of the content.
    html::element* head = page.doc->get_first_element_child();
    html::element* body = head ? head->get_next_element_sibling() : nullptr;
    quiet_container container;
    litehtml::document::ptr peer = litehtml::document::createFromString(boxes_page().c_str(), &container, &litehtml_page_context());
    peer->render(layout_width);
    std::printf("generated page: %zu bytes, %zu elements, body %d px high; litehtml's document %d px high\n",
                boxes_page().size(), page.count_elements(), body ? body->get_size().height : 0, peer->height());
  }
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    times.print_ratio("layout of 20,000 boxes, to litehtml", "ours_layout", "peer_litehtml_layout");
    times.print_ratio("relayout after one changed box, to litehtml's full layout", "ours_relayout", "peer_litehtml_layout");
  });
}
