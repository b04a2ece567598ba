// Font faces over FreeType: design-unit metrics from unscaled glyphs, outlines decomposed
// into a geometry sink, the character map, and the cairo font face for drawing.
#include "dwrite/font_face.h"

#include <cairo-ft.h>
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <atomic>
#include <cmath>
#include <vector>

#include "dwrite/factory.h"
#include "dwrite/font_metrics.h"

namespace winapi::dwrite {
namespace {

// Answers glyph queries in font design units by loading FreeType glyphs unscaled, and turns glyph
// runs into Direct2D figures. open builds a face only from a usable FT_Face. The glyph queries
// then share that one handle under lock_, while glyph_for and design_metrics expect the caller to
// hold the lock already, since std::mutex cannot be taken twice by one thread. Outlines pass
// through FreeType's decomposition callbacks into a list of steps, which is scaled and sent to the
// sink afterwards. The cairo face, the HarfBuzz font and its plans are made lazily and kept until
// the destructor.
constexpr FT_Int32 unscaled = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;

// One step of an outline, in design units with y growing upwards.
struct vec {
  double x, y;
};

// A move or a line uses p[0] alone; a cubic uses both control points and then its end.
struct outline_step {
  enum kind_t { move, line, cubic } kind;
  vec p[3];
};

// The state FreeType hands back to each callback as its user pointer. The current point is kept
// because FreeType does not pass a segment's start, which on_conic needs.
struct outline_walk {
  std::vector<outline_step>* steps;
  vec current;
};

vec to_vec(const FT_Vector* v) { return {double(v->x), double(v->y)}; }

// Like the other callbacks, returns 0 to go on; any other value would make FT_Outline_Decompose
// stop.
int on_move(const FT_Vector* to, void* user) {
  auto* w = static_cast<outline_walk*>(user);
  w->current = to_vec(to);
  w->steps->push_back({outline_step::move, {w->current}});
  return 0;
}

int on_line(const FT_Vector* to, void* user) {
  auto* w = static_cast<outline_walk*>(user);
  w->current = to_vec(to);
  w->steps->push_back({outline_step::line, {w->current}});
  return 0;
}

// A quadratic arc as the cubic with the same curve.
int on_conic(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* w = static_cast<outline_walk*>(user);
  vec from = w->current, c = to_vec(control), end = to_vec(to);
  // Each cubic control point lies two thirds of the way from an end of the arc to the quadratic
  // control point. From (0,0) through control (3,6) to (6,0), c1 is (2,4) and c2 is (4,4).
  vec c1{from.x + (c.x - from.x) * 2 / 3, from.y + (c.y - from.y) * 2 / 3};
  vec c2{end.x + (c.x - end.x) * 2 / 3, end.y + (c.y - end.y) * 2 / 3};
  w->steps->push_back({outline_step::cubic, {c1, c2, end}});
  w->current = end;
  return 0;
}

int on_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* w = static_cast<outline_walk*>(user);
  w->current = to_vec(to);
  w->steps->push_back({outline_step::cubic, {to_vec(c1), to_vec(c2), w->current}});
  return 0;
}

// Ties the lifetime of cairo's FT_Face to the cairo font face, and holds the source so that the
// bytes the face reads outlast it.
struct cairo_face_keeper {
  FT_Face face;
  font_source source;
};

// Closes the face before the keeper drops its share of the source the face was opened from.
void release_cairo_face(void* data) {
  auto* keeper = static_cast<cairo_face_keeper*>(data);
  close_face(keeper->face);
  delete keeper;
}

// Cairo tells user data apart by the key's address, so the contents do not matter but the object
// must stay in one place.
const cairo_user_data_key_t keeper_key{};

}  // namespace

font_face* font_face::open(font_source source, long index, DWRITE_FONT_SIMULATIONS simulations) {
  FT_Face face = open_face(*source, index);
  if (!usable_face(face)) {
    close_face(face);
    return nullptr;
  }
  // FreeType selects a Unicode character map by itself when it opens a face. Without one, charmap
  // is null and lookups would find nothing, so the symbol map is tried.
  if (!face->charmap) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
  return new font_face(std::move(source), index, simulations, face);
}

font_face::font_face(font_source source, long index, DWRITE_FONT_SIMULATIONS simulations, FT_Face face)
    : source_(std::move(source)), index_(index), simulations_(simulations), face_(face) {
  // Counts up from 1 across the process, atomically because faces may be made on several threads
  // at once.
  static std::atomic<uint64_t> faces_made{0};
  serial_ = ++faces_made;
  metrics_ = read_font_metrics(face);
  // Clamped before narrowing: 65536 glyphs would otherwise wrap to a count of 0.
  glyph_count_ = UINT16(std::min<FT_Long>(face->num_glyphs, 0xFFFF));
  find_color_glyphs();
}

// face_ goes last because the HarfBuzz font may read straight from the memory of its stream. The
// cairo face only loses this object's reference here; its own FT_Face closes when cairo drops the
// last one.
font_face::~font_face() {
  for (auto& [properties, plan] : plans_) hb_shape_plan_destroy(plan);
  if (shaping_font_) hb_font_destroy(shaping_font_);
  if (cairo_face_) cairo_font_face_destroy(cairo_face_);
  close_face(face_);
}

void font_face::GetMetrics(DWRITE_FONT_METRICS* metrics) {
  if (metrics) *metrics = metrics_;
}

// Needs lock_ held. Returns 0, the missing glyph, for values beyond Unicode, unmapped characters
// and glyph ids past the count.
UINT16 font_face::glyph_for(UINT32 code_point) {
  if (code_point > 0x10FFFF) return 0;
  FT_UInt glyph = FT_Get_Char_Index(face_, code_point);
  // Symbol fonts map their characters at U+F000 and above.
  if (!glyph && face_->charmap && face_->charmap->encoding == FT_ENCODING_MS_SYMBOL && code_point < 0x100)
    glyph = FT_Get_Char_Index(face_, 0xF000 + code_point);
  return glyph < glyph_count_ ? UINT16(glyph) : 0;
}

bool font_face::has_character(UINT32 code_point) {
  std::lock_guard<std::mutex> guard(lock_);
  return glyph_for(code_point) != 0;
}

// FreeType walks the map in ascending order and reports glyph 0 at its end, so joining each
// character to the last range is enough. U+0041 to U+0043 and U+0061 give two ranges, 41-43 and
// 61-61. Symbol characters appear at their mapped values, without the fallback of glyph_for.
std::vector<std::pair<UINT32, UINT32>> font_face::character_ranges() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::pair<UINT32, UINT32>> ranges;
  FT_UInt glyph;
  for (FT_ULong c = FT_Get_First_Char(face_, &glyph); glyph != 0; c = FT_Get_Next_Char(face_, c, &glyph)) {
    if (!ranges.empty() && ranges.back().second + 1 == c) ranges.back().second = UINT32(c);
    else ranges.emplace_back(UINT32(c), UINT32(c));
  }
  return ranges;
}

HRESULT font_face::GetGlyphIndices(const UINT32* code_points, UINT32 count, UINT16* glyphs) {
  if (count && (!code_points || !glyphs)) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  for (UINT32 i = 0; i < count; ++i) glyphs[i] = glyph_for(code_points[i]);
  return S_OK;
}

// A failed lookup leaves the advance at 0, and a negative one is raised to 0 so that it cannot
// wrap in the unsigned result.
UINT32 font_face::design_advance(UINT16 glyph) {
  std::lock_guard<std::mutex> guard(lock_);
  FT_Fixed advance = 0;
  FT_Get_Advance(face_, usable_glyph(glyph), unscaled, &advance);
  return UINT32(std::max<FT_Fixed>(advance, 0));
}

// Needs lock_ held. The box stays all zero for a glyph without points, such as a space, so its
// right bearing equals its whole advance.
DWRITE_GLYPH_METRICS font_face::design_metrics(UINT16 glyph) {
  DWRITE_GLYPH_METRICS m{};
  FT_BBox box{0, 0, 0, 0};
  bool has_vertical = false;
  FT_Pos vertical_advance = 0, top_bearing = 0;
  if (!FT_Load_Glyph(face_, usable_glyph(glyph), unscaled)) {
    FT_GlyphSlot slot = face_->glyph;
    m.advanceWidth = UINT32(std::max<FT_Pos>(slot->metrics.horiAdvance, 0));
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) FT_Outline_Get_CBox(&slot->outline, &box);
    // Vertical values count only when the face has vertical tables; otherwise the height is ascent
    // plus descent and the origin sits at the ascent.
    has_vertical = FT_HAS_VERTICAL(face_);
    vertical_advance = slot->metrics.vertAdvance;
    top_bearing = slot->metrics.vertBearingY;
  } else {
    // A bitmap-only face loads no unscaled glyph: its advance still comes from its tables.
    FT_Fixed advance = 0;
    FT_Get_Advance(face_, usable_glyph(glyph), unscaled, &advance);
    m.advanceWidth = UINT32(std::max<FT_Fixed>(advance, 0));
  }
  m.leftSideBearing = INT32(box.xMin);
  m.rightSideBearing = INT32(m.advanceWidth) - INT32(box.xMax);
  if (has_vertical) {
    m.advanceHeight = UINT32(std::max<FT_Pos>(vertical_advance, 0));
    m.verticalOriginY = INT32(top_bearing + box.yMax);
  } else {
    m.advanceHeight = UINT32(metrics_.ascent) + metrics_.descent;
    m.verticalOriginY = metrics_.ascent;
  }
  // The bearings are what is left of the advance box around the ink. With origin 800, height 1000,
  // yMax 700 and yMin -100, the top bearing is 100 and the bottom one 1000 - 800 - 100 = 100.
  m.topSideBearing = m.verticalOriginY - INT32(box.yMax);
  m.bottomSideBearing = INT32(m.advanceHeight) - m.verticalOriginY + INT32(box.yMin);
  return m;
}

HRESULT font_face::GetDesignGlyphMetrics(const UINT16* glyphs, UINT32 count, DWRITE_GLYPH_METRICS* metrics, BOOL) {
  if (count && (!glyphs || !metrics)) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  for (UINT32 i = 0; i < count; ++i) metrics[i] = design_metrics(glyphs[i]);
  return S_OK;
}

HRESULT font_face::GetGdiCompatibleGlyphMetrics(FLOAT em_size, FLOAT pixels_per_dip, const DWRITE_MATRIX* transform,
                                                BOOL, const UINT16* glyphs, UINT32 count,
                                                DWRITE_GLYPH_METRICS* metrics, BOOL sideways) {
  double ppem = pixels_per_em(em_size, pixels_per_dip, transform);
  if (!ppem) return E_INVALIDARG;
  // Takes lock_ itself, so this method must not hold it.
  HRESULT hr = GetDesignGlyphMetrics(glyphs, count, metrics, sideways);
  if (FAILED(hr)) return hr;
  double upem = metrics_.designUnitsPerEm;
  // Advances of whole pixels at the size, given back in design units.
  auto whole_pixels = [&](UINT32 design) {
    double pixels = std::round(design * ppem / upem);
    return UINT32(std::lround(pixels * upem / ppem));
  };
  for (UINT32 i = 0; i < count; ++i) {
    DWRITE_GLYPH_METRICS& m = metrics[i];
    // The ink edge is worked out from the old advance before that is overwritten, so the ink stays
    // put and the bearing takes up the change. An advance of 530 with bearing 30 has its edge at
    // 500; at the new advance of 500 the bearing becomes 0.
    INT32 ink_right = INT32(m.advanceWidth) - m.rightSideBearing;
    m.advanceWidth = whole_pixels(m.advanceWidth);
    m.rightSideBearing = INT32(m.advanceWidth) - ink_right;
    INT32 ink_bottom = INT32(m.advanceHeight) - m.bottomSideBearing;
    m.advanceHeight = whole_pixels(m.advanceHeight);
    m.bottomSideBearing = INT32(m.advanceHeight) - ink_bottom;
  }
  return S_OK;
}

HRESULT font_face::GetGlyphRunOutline(FLOAT em_size, const UINT16* glyphs, const FLOAT* advances,
                                      const DWRITE_GLYPH_OFFSET* offsets, UINT32 count, BOOL, BOOL right_to_left,
                                      IDWriteGeometrySink* sink) {
  if (!sink || (count && !glyphs) || !std::isfinite(em_size) || !(em_size > 0)) return E_INVALIDARG;
  double scale = em_size / double(metrics_.designUnitsPerEm);
  double slant = simulations_ & DWRITE_FONT_SIMULATIONS_OBLIQUE ? oblique_slant : 0;
  // In design units, since the outline is thickened before scaling: 2048 units per em give 85.
  FT_Pos embolden = simulations_ & DWRITE_FONT_SIMULATIONS_BOLD ? metrics_.designUnitsPerEm / 24 : 0;
  sink->SetFillMode(D2D1_FILL_MODE_WINDING);
  double pen = 0;
  std::vector<outline_step> steps;
  for (UINT32 i = 0; i < count; ++i) {
    steps.clear();
    double advance;
    {
      // The lock covers only the FreeType work, because the next load reuses the glyph slot. The
      // sink is called after its release, so a sink that asks this face something does not
      // deadlock.
      std::lock_guard<std::mutex> guard(lock_);
      UINT16 glyph = usable_glyph(glyphs[i]);
      FT_Fixed design = 0;
      FT_Get_Advance(face_, glyph, unscaled, &design);
      // Given advances are already at the run's size; only the font's own need scaling.
      advance = advances ? advances[i] : design * scale;
      if (!FT_Load_Glyph(face_, glyph, unscaled) && face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &face_->glyph->outline;
        if (embolden && outline->n_points) FT_Outline_EmboldenXY(outline, embolden, embolden);
        // The two zeros are shift and delta, so the callbacks get the coordinates unchanged.
        FT_Outline_Funcs funcs{on_move, on_line, on_conic, on_cubic, 0, 0};
        outline_walk walk{&steps, {0, 0}};
        FT_Outline_Decompose(outline, &funcs, &walk);
      }
    }
    // Right to left, the pen moves before the glyph is placed, so the glyph lies left of it:
    // advances 10 and 8 put glyphs at -10 and -18. Left to right it moves afterwards, giving 0 and
    // 10. Glyphs without an outline still move it.
    if (right_to_left) pen -= advance;
    DWRITE_GLYPH_OFFSET offset = offsets ? offsets[i] : DWRITE_GLYPH_OFFSET{0, 0};
    double x0 = pen + (right_to_left ? -offset.advanceOffset : offset.advanceOffset), y0 = -offset.ascenderOffset;
    if (!right_to_left) pen += advance;
    // Slants in design units, then scales, and flips y because the sink's axis grows downwards.
    auto at = [&](const vec& v) {
      return D2D1_POINT_2F{float(x0 + (v.x + slant * v.y) * scale), float(y0 - v.y * scale)};
    };
    bool open = false;
    for (const outline_step& s : steps) {
      if (s.kind == outline_step::move) {
        // A move starts a new contour, so the one before it must be closed first; the last is
        // closed after the loop.
        if (open) sink->EndFigure(D2D1_FIGURE_END_CLOSED);
        sink->BeginFigure(at(s.p[0]), D2D1_FIGURE_BEGIN_FILLED);
        open = true;
      } else if (s.kind == outline_step::line) {
        D2D1_POINT_2F p = at(s.p[0]);
        sink->AddLines(&p, 1);
      } else {
        D2D1_BEZIER_SEGMENT b{at(s.p[0]), at(s.p[1]), at(s.p[2])};
        sink->AddBeziers(&b, 1);
      }
    }
    if (open) sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  }
  return S_OK;
}

cairo_font_face_t* font_face::cairo_face() {
  // Runs once even when it fails: cairo_face_ then stays null and later calls return null without
  // trying again.
  std::call_once(cairo_once_, [this] {
    // A face of its own: cairo uses it under its own lock.
    FT_Face face = open_face(*source_, index_);
    if (!face) return;
    if (!face->charmap) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_BITMAP);
    auto* keeper = new cairo_face_keeper{face, source_};
    // On failure cairo has not taken the keeper, so it is released by hand, after the font face
    // that uses its FT_Face.
    if (cairo_font_face_set_user_data(made, &keeper_key, keeper, release_cairo_face) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(made);
      release_cairo_face(keeper);
      return;
    }
    unsigned synthesize = 0;
    if (simulations_ & DWRITE_FONT_SIMULATIONS_BOLD) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (simulations_ & DWRITE_FONT_SIMULATIONS_OBLIQUE) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synthesize) cairo_ft_font_face_set_synthesize(made, synthesize);
    cairo_face_ = made;
  });
  return cairo_face_;
}

hb_font_t* font_face::shaping_font() {
  if (!harfbuzz_loaded()) return nullptr;
  // The blob refers to FreeType's mapped memory without copying it, so the font must not outlive
  // face_. After a failure the result stays null for good.
  std::call_once(shaping_once_, [this] {
    // The bytes FreeType reads: a file it maps, or a loader's bytes the source keeps.
    hb_blob_t* blob = face_->stream && face_->stream->base
                          ? hb_blob_create(reinterpret_cast<const char*>(face_->stream->base),
                                           unsigned(face_->stream->size), HB_MEMORY_MODE_READONLY, nullptr, nullptr)
                          : hb_blob_create_from_file_or_fail(source_->path.c_str());
    if (!blob) return;
    hb_face_t* face = hb_face_create(blob, unsigned(index_));
    // The HarfBuzz face holds its own reference to the blob, as the font does to the face, so the
    // local ones are dropped.
    hb_blob_destroy(blob);
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    hb_font_set_scale(font, metrics_.designUnitsPerEm, metrics_.designUnitsPerEm);
    hb_font_make_immutable(font);
    shaping_font_ = font;
  });
  return shaping_font_;
}

// The returned plan is borrowed: plans_ owns the reference until the destructor. The lock makes
// the search and the insertion one step, so two threads cannot add the same properties twice.
hb_shape_plan_t* font_face::shaping_plan(const hb_segment_properties_t& p) {
  hb_font_t* font = shaping_font();
  if (!font) return nullptr;
  std::lock_guard<std::mutex> guard(plans_lock_);
  for (auto& [properties, plan] : plans_)
    if (properties.direction == p.direction && properties.script == p.script && properties.language == p.language)
      return plan;
  hb_shape_plan_t* plan = hb_shape_plan_create_cached(hb_font_get_face(font), &p, nullptr, 0, nullptr);
  plans_.emplace_back(p, plan);
  return plan;
}

void font_face::hinted_advances(const UINT16* glyphs, UINT32 count, double pixels_per_em, int32_t* pixels) {
  std::lock_guard<std::mutex> guard(lock_);
  // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 becomes 800.
  // hinted_size_ changes only on success, so the loop can tell a refused size by comparing.
  FT_F26Dot6 size = FT_F26Dot6(std::lround(pixels_per_em * 64));
  if (size != hinted_size_ && !FT_Set_Char_Size(face_, 0, size, 72, 72)) hinted_size_ = size;
  for (UINT32 i = 0; i < count; ++i) {
    UINT16 glyph = usable_glyph(glyphs[i]);
    FT_Fixed advance = 0;
    if (hinted_size_ == size && !FT_Get_Advance(face_, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP, &advance)) {
      // Scaled advances are 16.16 fixed point, and adding half before the shift rounds them: 7.5
      // is 0x78000, which becomes 0x80000 and gives 8.
      pixels[i] = int32_t((advance + 0x8000) >> 16);
    } else {
      // A face FreeType cannot hint at this size: the design advance, rounded.
      FT_Get_Advance(face_, glyph, unscaled, &advance);
      pixels[i] = int32_t(std::lround(advance * pixels_per_em / units_per_em()));
    }
  }
}

// Empty for null and for a face of another implementation.
std::string file_path_of(IDWriteFontFace* face) {
  font_face* f = face_of(face);
  return f ? f->file_path() : std::string();
}

}  // namespace winapi::dwrite
