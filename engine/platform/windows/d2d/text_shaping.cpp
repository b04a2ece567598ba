// Shaping a paragraph's ordered runs into the record's glyph arrays: one GetGlyphs call per run
// (with one retry on a short buffer), then placements, natural or GDI-compatible by the
// element's font-rendering-mode. A run that cannot be shaped keeps no glyphs; the others go on.
// An atomic inline element's glyph gets its width when the record is delivered.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/windows/d2d/font.h"
#include "platform/windows/d2d/shaped_runs.h"
#include "platform/windows/d2d/text_analysis.h"

namespace d2d {
namespace {

constexpr size_t shaping_stack_entries = 256;
constexpr size_t shaping_kept_glyphs = 64 * 1024;

uint32_t shaping_estimate(uint32_t n) { return n * 3 / 2 + 16; }

// A buffer on the stack for up to 256 entries, on the heap beyond.
template <class T>
class shaping_buffer {
public:
  T* get(size_t n) {
    if (n <= shaping_stack_entries) return local_;
    heap_.resize(n);
    return heap_.data();
  }

private:
  T local_[shaping_stack_entries];
  std::vector<T> heap_;
};

}  // namespace

// The glyphs of the paragraph being shaped. The vectors only grow, so that most paragraphs
// fill them without allocating; room is the length the shaping offers GetGlyphs from.
struct text_analysis::glyph_buffers {
  std::vector<UINT16> ids;
  std::vector<html::tflow::glyph_offset> offsets;
  std::vector<FLOAT> advances;
  size_t room = 0;

  void grow(size_t need) {
    if (ids.size() < need) ids.resize(need);
    if (offsets.size() < need) offsets.resize(need);
    if (advances.size() < need) advances.resize(need);
  }
};

namespace {

// The thread's glyph buffers, one set for each analysis shaping at once (an inline block met
// while shaping is analysed inside the paragraph's shaping).
class shaping_glyph_lease {
public:
  shaping_glyph_lease() {
    auto& spare = spares();
    if (spare.empty()) {
      buffers_ = std::make_unique<text_analysis::glyph_buffers>();
    } else {
      buffers_ = std::move(spare.back());
      spare.pop_back();
    }
  }
  // Buffers grown past a large paragraph are let go rather than kept for the thread's life.
  ~shaping_glyph_lease() {
    if (buffers_->ids.size() <= shaping_kept_glyphs) spares().push_back(std::move(buffers_));
  }
  shaping_glyph_lease(const shaping_glyph_lease&) = delete;
  shaping_glyph_lease& operator=(const shaping_glyph_lease&) = delete;
  text_analysis::glyph_buffers* get() const { return buffers_.get(); }

private:
  static std::vector<std::unique_ptr<text_analysis::glyph_buffers>>& spares() {
    thread_local std::vector<std::unique_ptr<text_analysis::glyph_buffers>> spare;
    return spare;
  }
  std::unique_ptr<text_analysis::glyph_buffers> buffers_;
};

}  // namespace

void text_analysis::shape_runs(IDWriteTextAnalyzer* analyzer) {
  shaping_glyph_lease lease;
  glyphs_ = lease.get();
  glyphs_->room = text_length ? shaping_estimate(text_length) : 0;
  glyphs_->grow(glyphs_->room);
  cluster_map_.resize(text_length);
  uint32_t counter = 0;
  const size_t last_origin = origins_.length() - 1;
  for (size_t i = 0; i < ordered_runs_.length(); ++i) {
    html::tflow::text_run& run = ordered_runs_[i];
    run.first_glyph = counter;
    run.glyph_count = 0;
    const run_origin& o = origins_[ordered_origins_.is_empty() ? std::min(i, last_origin) : ordered_origins_[i]];
    if (o.element) shape_run(analyzer, run, o, counter);
  }
  // The record's arrays are made once, at their final size.
  glyph_ids_.assign(tool::slice<uint16_t>(glyphs_->ids.data(), counter));
  glyph_offsets_.assign(tool::slice<html::tflow::glyph_offset>(glyphs_->offsets.data(), counter));
  // The flow keeps the natural advances beside the ones its layout adjusts: both made here,
  // off the main thread when computing runs ahead.
  advances_.assign(tool::slice<float>(glyphs_->advances.data(), counter));
  natural_advances_.assign(advances_.to_slice());
  glyphs_ = nullptr;
}

void text_analysis::shape_run(IDWriteTextAnalyzer* analyzer, html::tflow::text_run& run, const run_origin& o,
                              uint32_t& counter) {
  if (run.length == 1 && text[run.start] == 0) {
    grow_glyph_arrays(counter + 1);
    glyphs_->ids[counter] = 0;
    glyphs_->offsets[counter] = {};
    glyphs_->advances[counter] = 0;
    cluster_map_[run.start] = 0;
    run.glyph_count = 1;
    ++counter;
    return;
  }
  auto* f = static_cast<d2d::font*>(run.font.ptr());
  IDWriteFontFace* face = f ? f->face() : nullptr;
  if (!o.styled || !face) return;
  const tool::ustring& lang = locale_of(o);
  // The run's own estimate bounds its buffers, so that many short runs cost linear work.
  uint32_t free = std::min({uint32_t(glyphs_->room) - counter, max_run_glyphs, shaping_estimate(run.length)});
  if (free < run.length) {
    free = std::min(shaping_estimate(run.length), max_run_glyphs);
    grow_glyph_arrays(counter + free);
  }
  DWRITE_FONT_FEATURE* features = features_.data() + o.first_feature;
  DWRITE_TYPOGRAPHIC_FEATURES feature_set{features, o.feature_count};
  const DWRITE_TYPOGRAPHIC_FEATURES* feature_list[1] = {&feature_set};
  UINT32 ranges = feature_set.featureCount ? 1 : 0;
  DWRITE_SCRIPT_ANALYSIS analysis{run.script(),
                                  run.is_no_visual() ? DWRITE_SCRIPT_SHAPES_NO_VISUAL : DWRITE_SCRIPT_SHAPES_DEFAULT};
  const WCHAR* text_start = text + run.start;
  UINT16* cluster_map = cluster_map_.data() + run.start;
  const bool gdi_placements = o.gdi_placements;
  const float pixels_per_dip = pixels_per_dip_;
  shaped_runs& store = shaped_runs::of_thread();
  const shaping_key key{face, f->size, gdi_placements ? pixels_per_dip : 0.0f, analysis, run.is_sideways() != 0,
                        run.is_rtl() != 0, features, feature_set.featureCount,
                        std::u16string_view(lang.c_str(), lang.length()), std::u16string_view(text_start, run.length)};
  if (shaped_glyphs kept; store.find(key, kept)) {
    take_shaped(kept, run, counter);
    return;
  }
  shaping_buffer<DWRITE_SHAPING_TEXT_PROPERTIES> text_buffer;
  shaping_buffer<DWRITE_SHAPING_GLYPH_PROPERTIES> glyph_buffer;
  DWRITE_SHAPING_TEXT_PROPERTIES* text_properties = text_buffer.get(run.length);
  DWRITE_SHAPING_GLYPH_PROPERTIES* glyph_properties = nullptr;
  UINT32 count = 0;
  HRESULT hr = E_NOT_SUFFICIENT_BUFFER;
  for (int attempt = 0; attempt < 2 && hr == E_NOT_SUFFICIENT_BUFFER; ++attempt) {
    if (attempt == 1) {
      // The second estimate never passes what 16-bit cluster offsets can reach.
      free = std::min(shaping_estimate(free), max_run_glyphs);
      grow_glyph_arrays(counter + free);
    }
    glyph_properties = glyph_buffer.get(free);
    hr = analyzer->GetGlyphs(text_start, run.length, face, run.is_sideways(), run.is_rtl(), &analysis, lang.c_str(),
                             nullptr, ranges ? feature_list : nullptr, ranges ? &run.length : nullptr, ranges, free,
                             cluster_map, text_properties, glyphs_->ids.data() + counter, glyph_properties, &count);
  }
  if (FAILED(hr)) return;
  grow_glyph_arrays(counter + count);
  static_assert(sizeof(html::tflow::glyph_offset) == sizeof(DWRITE_GLYPH_OFFSET));
  float* advances = glyphs_->advances.data() + counter;
  auto* offsets = reinterpret_cast<DWRITE_GLYPH_OFFSET*>(glyphs_->offsets.data() + counter);
  const UINT16* glyphs = glyphs_->ids.data() + counter;
  if (gdi_placements) {
    hr = analyzer->GetGdiCompatibleGlyphPlacements(text_start, cluster_map, text_properties, run.length, glyphs,
                                                   glyph_properties, count, face, f->size, pixels_per_dip, nullptr,
                                                   FALSE, run.is_sideways(), run.is_rtl(), &analysis, lang.c_str(),
                                                   nullptr, nullptr, 0, advances, offsets);
  } else {
    hr = analyzer->GetGlyphPlacements(text_start, cluster_map, text_properties, run.length, glyphs, glyph_properties,
                                      count, face, f->size, run.is_sideways(), run.is_rtl(), &analysis, lang.c_str(),
                                      nullptr, nullptr, 0, advances, offsets);
  }
  if (FAILED(hr)) return;
  if (run.is_no_visual()) std::fill(advances, advances + count, 0.0f);
  run.glyph_count = int32_t(count);
  counter += count;
  store.keep_last({cluster_map, glyphs, advances, offsets, count});
}

void text_analysis::take_shaped(const shaped_glyphs& kept, html::tflow::text_run& run, uint32_t& counter) {
  const uint32_t count = kept.count;
  grow_glyph_arrays(counter + count);
  std::memcpy(cluster_map_.data() + run.start, kept.cluster_map, run.length * sizeof(UINT16));
  std::memcpy(glyphs_->ids.data() + counter, kept.glyphs, count * sizeof(UINT16));
  std::memcpy(glyphs_->advances.data() + counter, kept.advances, count * sizeof(FLOAT));
  std::memcpy(static_cast<void*>(glyphs_->offsets.data() + counter), kept.offsets, count * sizeof(DWRITE_GLYPH_OFFSET));
  run.glyph_count = int32_t(count);
  counter += count;
}

void text_analysis::grow_glyph_arrays(size_t need) {
  glyphs_->room = std::max(glyphs_->room, need);
  glyphs_->grow(need);
}

}  // namespace d2d
