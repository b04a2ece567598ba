// Itemizing and shaping 1 MB of paragraphs (the GPL's paragraphs repeated, every fifth word in
// Hebrew letters) through the Direct2D back end's text analysis, against Pango's PangoLayout
// laying out the same paragraphs without wrapping, with the same font at the same size, in the
// same run. The paragraphs are built as elements once, before timing. Then whole pages: the
// generated 310 KB page (its table as blocks) and a page of the same 1 MB of paragraphs, laid out
// at 800 px against litehtml measuring its words with HarfBuzz on the same font; once the layout
// alone (both documents parsed and styled before the clock runs; litehtml measures its words
// while it styles) and once everything from the markup on.
#include <pango/pangocairo.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/application.h"
#include "platform/windows/d2d/text_analysis.h"
#include "generated_page.h"
#include "html/markup/name_registries.h"
#include "litehtml_harfbuzz_container.h"
#include "page_layout.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"

namespace {

constexpr size_t paragraphs_bytes = 1 << 20;

class paragraphs_view : public html::view {
public:
  tool::handle<gool::font> get_font(const html::style* s) override {
    return mswin::application::instance()->create_font(s->font_family.to_slice(), 16.0f, 400, false);
  }
};

struct paragraphs_corpus {
  std::vector<std::u16string> texts;
  std::vector<std::string> utf8;
  tool::handle<paragraphs_view> view{new paragraphs_view};
  std::vector<html::element_handle> blocks;

  paragraphs_corpus() {
    std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::u16string> source;
    int word = 0;
    std::u16string paragraph;
    for (size_t i = 0; i <= bytes.size(); ++i) {
      if (i == bytes.size() || (bytes[i] == '\n' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
        if (!paragraph.empty()) source.push_back(paragraph);
        paragraph.clear();
        continue;
      }
      char16_t c = char16_t(uint8_t(bytes[i]));
      if (c == u'\n') c = u' ';
      if (c == u' ') ++word;
      paragraph += word % 5 == 4 && c >= u'a' && c <= u'z' ? char16_t(0x05D0 + (c - u'a')) : c;
    }
    size_t total = 0;
    tool::handle<html::style> block_style(new html::style());
    block_style->display = html::style::display_block;
    block_style->visibility = html::style::visible;
    block_style->font_family = tool::ustring(u"DejaVu Sans");
    for (size_t i = 0; total < paragraphs_bytes && !source.empty(); ++i) {
      const std::u16string& t = source[i % source.size()];
      texts.push_back(t);
      total += t.size();
      html::element_handle p(new html::element(html::tag::id_p));
      p->used_style = block_style;
      p->append_child(html::node_handle(new html::text(tool::wchars(t.data(), t.size()))), nullptr);
      blocks.push_back(p);
      std::string u;
      for (char16_t c : t) {
        if (c < 0x80) {
          u += char(c);
        } else {
          u += char(0xC0 | (c >> 6));
          u += char(0x80 | (c & 0x3F));
        }
      }
      utf8.push_back(u);
    }
  }
};

paragraphs_corpus& paragraphs_shared() {
  static paragraphs_corpus c;
  return c;
}

void BM_text_flow_analysis(benchmark::State& state) {
  paragraphs_corpus& c = paragraphs_shared();
  for (auto _ : state) {
    size_t glyphs = 0;
    for (html::element_handle& p : c.blocks) {
      tool::handle<html::tflow::text_flow> flow(new html::tflow::text_flow());
      d2d::analyze_text_flow(c.view.ptr(), p.ptr(), *flow, p->get_child_nodes_slice());
      glyphs += flow->glyph_data.length();
    }
    benchmark::DoNotOptimize(glyphs);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(paragraphs_bytes));
}

// Shaping and breaking into lines at 600 px.
void BM_text_flow_lines(benchmark::State& state) {
  paragraphs_corpus& c = paragraphs_shared();
  for (auto _ : state) {
    int height = 0;
    for (html::element_handle& p : c.blocks) {
      tool::handle<html::tflow::text_flow> flow(new html::tflow::text_flow());
      d2d::analyze_text_flow(c.view.ptr(), p.ptr(), *flow, p->get_child_nodes_slice());
      p->layout = flow;
      flow->content_width = 600;
      height += flow->layout_lines(c.view.ptr(), p.ptr());
    }
    benchmark::DoNotOptimize(height);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(paragraphs_bytes));
}

void pango_paragraphs(benchmark::State& state, int width) {
  paragraphs_corpus& c = paragraphs_shared();
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_absolute_size(font, 16.0 * PANGO_SCALE);
  for (auto _ : state) {
    int width = 0;
    for (const std::string& text : c.utf8) {
      PangoLayout* layout = pango_layout_new(context);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_text(layout, text.data(), int(text.size()));
      if (width > 0) pango_layout_set_width(layout, width * PANGO_SCALE);
      int w = 0, h = 0;
      pango_layout_get_size(layout, &w, &h);
      width += w;
      g_object_unref(layout);
    }
    benchmark::DoNotOptimize(width);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(paragraphs_bytes));
  pango_font_description_free(font);
  g_object_unref(context);
  g_object_unref(map);
}

void BM_pango_layout(benchmark::State& state) { pango_paragraphs(state, 0); }
void BM_pango_lines(benchmark::State& state) { pango_paragraphs(state, 600); }

// Both engines' pages: the same font for both, the table laid out as blocks.
const char* const text_pages_sheet =
    "body { font-family: 'DejaVu Sans'; font-size: 16px; }\n"
    "table, tr, td { display: block; }\n";

const std::string& generated_text_page() {
  static const std::string text = generated_page(text_pages_sheet);
  return text;
}

const std::string& paragraphs_page() {
  static const std::string text = [] {
    std::string s = std::string("<html><head><style>body { margin: 8px; } p { margin: 0.5em 0; }\n") + text_pages_sheet +
                    "</style></head><body>";
    for (const std::string& p : paragraphs_shared().utf8) {
      s += "<p>";
      for (char c : p) {
        if (c == '<') s += "&lt;";
        else if (c == '&') s += "&amp;";
        else s += c;
      }
      s += "</p>\n";
    }
    return s + "</body></html>";
  }();
  return text;
}

constexpr int pages_width = 800;

// The layout alone, or (whole) the parse and the styles as well.
void ours_page(benchmark::State& state, const std::string& markup, bool whole) {
  for (auto _ : state) {
    if (!whole) state.PauseTiming();
    auto* page = new styled_page(markup, {pages_width, 600});
    if (!whole) state.ResumeTiming();
    page->lay_out();
    benchmark::DoNotOptimize(page->doc->layout->content_height);
    state.PauseTiming();
    delete page;
    state.ResumeTiming();
  }
}

void peer_page(benchmark::State& state, const std::string& markup, bool whole) {
  harfbuzz_container container;
  for (auto _ : state) {
    if (!whole) state.PauseTiming();
    litehtml::document::ptr doc = litehtml::document::createFromString(markup.c_str(), &container, &litehtml_page_context());
    if (!whole) state.ResumeTiming();
    benchmark::DoNotOptimize(doc->render(pages_width));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}

void ours_generated_layout(benchmark::State& s) { ours_page(s, generated_text_page(), false); }
void peer_generated_layout(benchmark::State& s) { peer_page(s, generated_text_page(), false); }
void ours_generated_whole(benchmark::State& s) { ours_page(s, generated_text_page(), true); }
void peer_generated_whole(benchmark::State& s) { peer_page(s, generated_text_page(), true); }
void ours_paragraphs_layout(benchmark::State& s) { ours_page(s, paragraphs_page(), false); }
void peer_paragraphs_layout(benchmark::State& s) { peer_page(s, paragraphs_page(), false); }
void ours_paragraphs_whole(benchmark::State& s) { ours_page(s, paragraphs_page(), true); }
void peer_paragraphs_whole(benchmark::State& s) { peer_page(s, paragraphs_page(), true); }

BENCHMARK(BM_text_flow_analysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pango_layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_text_flow_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pango_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_generated_layout)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_generated_layout)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_generated_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_generated_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_paragraphs_layout)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_paragraphs_layout)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_paragraphs_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_paragraphs_whole)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  html::init_name_registries(true);
  std::printf("generated page %zu bytes, paragraphs page %zu bytes\n", generated_text_page().size(), paragraphs_page().size());
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("itemize and shape 1 MB of paragraphs / PangoLayout", "BM_text_flow_analysis", "BM_pango_layout");
    t.print_ratio("shape and break 1 MB of paragraphs at 600 px / PangoLayout", "BM_text_flow_lines", "BM_pango_lines");
    t.print_ratio("310 KB page, layout / litehtml's render", "ours_generated_layout", "peer_generated_layout");
    t.print_ratio("310 KB page, parse, style and layout / litehtml", "ours_generated_whole", "peer_generated_whole");
    t.print_ratio("1 MB page of paragraphs, layout / litehtml's render", "ours_paragraphs_layout", "peer_paragraphs_layout");
    t.print_ratio("1 MB page of paragraphs, parse, style and layout / litehtml", "ours_paragraphs_whole", "peer_paragraphs_whole");
  });
}
