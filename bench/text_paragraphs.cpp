// Itemizing and shaping 1 MB of paragraphs (the GPL's paragraphs, every fifth word in Hebrew
// letters, each repetition of the text with its letters permuted afresh, so that no paragraph
// repeats) through the Direct2D back end's text analysis, against Pango's PangoLayout laying out
// the same paragraphs, with the same font at the same size, in the same run; broken into lines
// at 600 px, both sides must give the same number of lines. The paragraphs are built as
// elements once, before timing. Then whole pages: the generated 310 KB page (its table as
// blocks) and a page of the same 1 MB of paragraphs, everything from the markup on laid out at
// 800 px against litehtml measuring its words with HarfBuzz on the same font; ours also with its
// layout alone (parsed and styled before the clock runs), which has no peer: litehtml measures
// its words while it styles.
// Ours is measured cold, as a page load finds it: each run on a fresh thread, whose stores of
// shaped runs and line breaks start empty; and warm, its stores filled by the runs before.
// Every side is timed by the CPU time of the thread that did the work.
#include <pango/pangocairo.h>

#include <cmath>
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
#include "fresh_thread.h"
#include "generated_page.h"
#include "html/markup/name_registries.h"
#include "litehtml_harfbuzz_container.h"
#include "page_layout.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"

namespace {

constexpr size_t paragraphs_bytes = 1 << 20;

// Every paragraph in one font at 16 px, made once per family as Pango's side makes its one
// description (a document's view keeps the font in the style it made it for).
class paragraphs_view : public html::view {
public:
  tool::handle<gool::font> get_font(const html::style* s) override {
    if (!font_ || !(family_ == s->font_family)) {
      family_ = s->font_family;
      font_ = mswin::application::instance()->create_font(family_.to_slice(), 16.0f, 400, false);
    }
    return font_;
  }

private:
  tool::ustring family_;
  tool::handle<gool::font> font_;
};

// The text with its Latin and Hebrew letters permuted by the n-th affine map of the alphabet
// (n = 0 keeps it; 312 differ): every repetition of the source is new text to a store of shaped
// runs.
std::u16string permuted(const std::u16string& text, size_t n) {
  static const unsigned factors[] = {1, 3, 5, 7, 9, 11, 15, 17, 19, 21, 23, 25};
  const unsigned factor = factors[n / 26 % 12], offset = unsigned(n % 26);
  auto map = [&](char16_t c, char16_t first) { return char16_t(first + (factor * unsigned(c - first) + offset) % 26); };
  std::u16string out = text;
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = map(c, u'a');
    else if (c >= u'A' && c <= u'Z') c = map(c, u'A');
    else if (c >= 0x05D0 && c < 0x05D0 + 26) c = map(c, 0x05D0);
  }
  return out;
}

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
      const std::u16string t = permuted(source[i % source.size()], i / source.size());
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

// Analyses every paragraph; broken into lines at the width unless it is 0. The number of lines.
size_t our_paragraphs(int width) {
  paragraphs_corpus& c = paragraphs_shared();
  size_t lines = 0;
  for (html::element_handle& p : c.blocks) {
    tool::handle<html::tflow::text_flow> flow(new html::tflow::text_flow());
    d2d::analyze_text_flow(c.view.ptr(), p.ptr(), *flow, p->get_child_nodes_slice());
    if (width > 0) {
      p->layout = flow;
      flow->content_width = width;
      flow->layout_lines(c.view.ptr(), p.ptr(), c.view->get_floats_place(p.ptr()));
      lines += flow->lines.length();
    }
    benchmark::DoNotOptimize(flow->glyph_data.length());
  }
  return lines;
}

// Pango's layout of every paragraph, wrapped at the width unless it is 0. The number of lines.
size_t pango_paragraphs(PangoContext* context, const PangoFontDescription* font, int width) {
  size_t lines = 0;
  for (const std::string& text : paragraphs_shared().utf8) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    if (width > 0) pango_layout_set_width(layout, width * PANGO_SCALE);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    lines += size_t(pango_layout_get_line_count(layout));
    g_object_unref(layout);
  }
  return lines;
}

// The lines each side gave at 600 px, compared once both have run.
size_t our_lines = 0, pango_lines = 0;

void ours_paragraphs(benchmark::State& state, int width, bool cold) {
  for (auto _ : state) {
    auto work = [&] {
      double start = thread_cpu_seconds();
      size_t lines = our_paragraphs(width);
      if (width > 0) our_lines = lines;
      return thread_cpu_seconds() - start;
    };
    state.SetIterationTime(cold ? on_fresh_thread(work) : work());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(paragraphs_bytes));
}

void pango_run(benchmark::State& state, int width) {
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_absolute_size(font, 16.0 * PANGO_SCALE);
  for (auto _ : state) {
    double start = thread_cpu_seconds();
    size_t lines = pango_paragraphs(context, font, width);
    state.SetIterationTime(thread_cpu_seconds() - start);
    if (width > 0) pango_lines = lines;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(paragraphs_bytes));
  pango_font_description_free(font);
  g_object_unref(context);
  g_object_unref(map);
}

constexpr int lines_width = 600;

void BM_text_flow_analysis(benchmark::State& state) { ours_paragraphs(state, 0, true); }
void BM_text_flow_analysis_warm(benchmark::State& state) { ours_paragraphs(state, 0, false); }
void BM_pango_layout(benchmark::State& state) { pango_run(state, 0); }
void BM_text_flow_lines(benchmark::State& state) { ours_paragraphs(state, lines_width, true); }
void BM_text_flow_lines_warm(benchmark::State& state) { ours_paragraphs(state, lines_width, false); }
void BM_pango_lines(benchmark::State& state) { pango_run(state, lines_width); }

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

// The layout alone, or (whole) the parse and the styles as well; cold on a fresh thread.
void ours_page(benchmark::State& state, const std::string& markup, bool whole, bool cold) {
  for (auto _ : state) {
    auto work = [&] {
      double start = thread_cpu_seconds();
      auto* page = new styled_page(markup, {pages_width, 600});
      if (!whole) start = thread_cpu_seconds();
      page->lay_out();
      benchmark::DoNotOptimize(page->doc->layout->content_height);
      double seconds = thread_cpu_seconds() - start;
      delete page;
      return seconds;
    };
    state.SetIterationTime(cold ? on_fresh_thread(work) : work());
  }
}

void peer_page(benchmark::State& state, const std::string& markup) {
  harfbuzz_container container;
  for (auto _ : state) {
    double start = thread_cpu_seconds();
    litehtml::document::ptr doc = litehtml::document::createFromString(markup.c_str(), &container, &litehtml_page_context());
    benchmark::DoNotOptimize(doc->render(pages_width));
    state.SetIterationTime(thread_cpu_seconds() - start);
    doc.reset();
  }
}

const std::string& page_of(int which) { return which ? paragraphs_page() : generated_text_page(); }

// Every page benchmark: ours cold and warm, for each page and extent; litehtml beside the whole
// only, since it measures its words while it styles: its layout alone leaves out the text
// measurement that ours does in layout, and no ratio of the two would compare the same work.
void register_pages() {
  for (int which = 0; which < 2; ++which)
    for (bool whole : {false, true}) {
      std::string name = std::string(which ? "paragraphs" : "generated") + (whole ? "_whole" : "_layout");
      const std::string& markup = page_of(which);
      benchmark::RegisterBenchmark(("ours_" + name).c_str(), [&markup, whole](benchmark::State& s) { ours_page(s, markup, whole, true); })
          ->UseManualTime()->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("ours_" + name + "_warm").c_str(), [&markup, whole](benchmark::State& s) { ours_page(s, markup, whole, false); })
          ->UseManualTime()->Unit(benchmark::kMillisecond);
      if (whole)
        benchmark::RegisterBenchmark(("peer_" + name).c_str(), [&markup](benchmark::State& s) { peer_page(s, markup); })
            ->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK(BM_text_flow_analysis)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_text_flow_analysis_warm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pango_layout)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_text_flow_lines)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_text_flow_lines_warm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pango_lines)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  html::init_name_registries(true);
  std::printf("generated page %zu bytes, paragraphs page %zu bytes\n", generated_text_page().size(), paragraphs_page().size());
  register_pages();
  const char* m = "/manual_time";
  auto name = [m](const char* base) { return std::string(base) + m; };
  int result = run_with_ratios(argc, argv, [&](cpu_times& t) {
    t.print_ratio("itemize and shape 1 MB, cold / PangoLayout", name("BM_text_flow_analysis"), name("BM_pango_layout"));
    t.print_ratio("itemize and shape 1 MB, warm / PangoLayout", name("BM_text_flow_analysis_warm"), name("BM_pango_layout"));
    t.print_ratio("shape and break 1 MB at 600 px, cold / PangoLayout", name("BM_text_flow_lines"), name("BM_pango_lines"));
    t.print_ratio("shape and break 1 MB at 600 px, warm / PangoLayout", name("BM_text_flow_lines_warm"), name("BM_pango_lines"));
    for (const char* page : {"generated_whole", "paragraphs_whole"})
      for (const char* warmth : {"", "_warm"}) {
        std::string label = std::string(page) + (*warmth ? ", warm" : ", cold") + " / litehtml";
        t.print_ratio(label.c_str(), "ours_" + std::string(page) + warmth + m, "peer_" + std::string(page) + m);
      }
  });
  // Both sides broke the same paragraphs at the same width: their line counts may differ only
  // by rounding of advances, never by a side that did not wrap.
  std::printf("lines at %d px: ours %zu, Pango %zu\n", lines_width, our_lines, pango_lines);
  if (our_lines && pango_lines && std::abs(double(our_lines) - double(pango_lines)) > 0.01 * double(pango_lines)) {
    std::printf("the line counts differ by more than 1%%: the figures do not compare the same work\n");
    return 1;
  }
  return result;
}
