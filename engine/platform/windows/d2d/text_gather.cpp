// Gathering a paragraph into the analysis record: its text collected into runs, and of each
// run what computing reads of its node and style (the language, the typographic features, the
// placement mode, whether it keeps breaks out), with its font and the font's face made, so
// that computing touches no node, style or view.
#include "html/dom/element.h"
#include "html/dom/element_lang.h"
#include "html/dom/text.h"
#include "html/layout/text_collect.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/d2d/font.h"
#include "platform/windows/d2d/text_analysis.h"

namespace d2d {
namespace {

constexpr char16_t gather_zero_width_space = 0x200B;

void gather_add_feature(tool::array<DWRITE_FONT_FEATURE>& out, const char* tag, bool on) {
  out.push({DWRITE_MAKE_OPENTYPE_TAG(tag[0], tag[1], tag[2], tag[3]), on ? 1u : 0u});
}

// The typographic features of font-variant-ligatures and font-variant-caps, appended.
void gather_features(const html::style& s, tool::array<DWRITE_FONT_FEATURE>& out) {
  int32_t ligatures = s.font_variant_ligatures;
  if (ligatures > 0 && ligatures <= 255) {
    gather_add_feature(out, "liga", !(ligatures & 1));
    gather_add_feature(out, "clig", !(ligatures & 1));
    gather_add_feature(out, "dlig", !(ligatures & 2));
    gather_add_feature(out, "hlig", !(ligatures & 4));
    gather_add_feature(out, "calt", !(ligatures & 8));
  }
  static const char* const caps[][2] = {{"smcp", nullptr}, {"smcp", "c2sc"}, {"pcap", nullptr},
                                        {"pcap", "c2pc"},  {"unic", nullptr}, {"titl", nullptr}};
  int32_t c = s.font_variant_caps;
  if (c >= 1 && c <= 6)
    for (const char* tag : caps[c - 1])
      if (tag) gather_add_feature(out, tag, true);
}

}  // namespace

const html::style* text_analysis::begin_gathering(const tool::ustring* block_language) {
  const html::style* s = block_->get_style(get_view());
  language_ = block_language ? *block_language : block_->get_lang();
  // Runs of the block's own text read its language without asking it again.
  lang_element_ = block_;
  lang_ = language_;
  direction = s && s->direction == 1 ? 1 : 0;
  return s;
}

void text_analysis::end_gathering(const html::style* block_style) {
  text = units_.data();
  text_length = uint32_t(units_.length());
  if (text_length == 0) return;
  for (html::tflow::text_run& r : runs) gather_run(r, block_style);
}

void text_analysis::gather(tool::slice<html::node_handle> nodes, const tool::ustring* block_language) {
  const html::style* s = begin_gathering(block_language);
  collect(nodes, s);
  if (units_.is_empty() && nodes.length == 1 && nodes[0] && nodes[0]->is_text() && nodes[0]->is_blank()) {
    units_.push(gather_zero_width_space);
    add_run(nodes[0].ptr(), 0, 1, 0, 0);
  }
  end_gathering(s);
}

void text_analysis::gather_span(tool::slice<html::tflow::text_span_piece> pieces) {
  const html::style* s = begin_gathering(nullptr);
  size_t units = 1;
  for (const html::tflow::text_span_piece& p : pieces) units += p.length;
  units_.reserve(units);
  html::tflow::white_space_variant variant(*this, units_, false, language_.to_slice());
  for (const html::tflow::text_span_piece& p : pieces) {
    const auto* t = static_cast<const html::text*>(p.n);
    tool::wchars chars = t->chars.to_slice().sub(p.from, p.length);
    tool::slice<uint64_t> marks = t->marks.length() == t->chars.length() ? t->marks.to_slice().sub(p.from, p.length)
                                                                        : tool::slice<uint64_t>();
    variant.append(chars, marks, p.n, int32_t(p.from));
  }
  variant.finish();
  end_gathering(s);
}

void text_analysis::collect(tool::slice<html::node_handle> nodes, const html::style* s) {
  // Room for the paragraph's own text at once: growing step by step costs a short paragraph
  // more than collecting it.
  size_t own_units = 1;
  for (const html::node_handle& n : nodes)
    if (n && n->is_text()) own_units += static_cast<const html::text*>(n.ptr())->chars.length();
  units_.reserve(own_units);
  int32_t ws = s ? s->white_space : html::style::unset;
  html::tflow::white_space_variant variant(*this, units_, ws != 2 && ws != 3, language_.to_slice());
  html::tflow::collect_inline_text(get_view(), block_, nodes, [&](tool::wchars piece, tool::slice<uint64_t> marks, html::node* n) {
    variant.append_piece(get_view(), piece, marks, n);
  });
  variant.finish();
}

void text_analysis::gather_run(html::tflow::text_run& run, const html::style* block_style) {
  html::view* v = get_view();
  const html::style* s = run.get_style(v);
  run.font = v->get_font(s);
  auto* f = static_cast<d2d::font*>(run.font.ptr());
  // A face made later would be made on whichever thread asked first.
  if (f && !f->face()) computes_anywhere_ = false;
  run_origin o;
  o.start = run.start;
  o.element = run.element() != nullptr;
  o.styled = s != nullptr;
  if (run.node) {
    const tool::ustring& lang = lang_of(run.node.ptr());
    if (lang == language_) {
      o.locale = 0;
    } else {
      if (locales_.is_empty() || !(locales_.last() == lang)) locales_.push(lang);
      o.locale = int32_t(locales_.length());
    }
  }
  if (s) {
    o.keeps_breaks_out = s != block_style && (s->white_space == 1 || s->white_space == 2);
    o.first_feature = uint32_t(features_.length());
    gather_features(*s, features_);
    o.feature_count = uint32_t(features_.length()) - o.first_feature;
    o.gdi_placements = s->font_rendering_mode == 1 || s->font_rendering_mode == 2;
    if (o.gdi_placements) {
      gool::point dpi = v->get_resolution();
      pixels_per_dip_ = dpi.x > 0 ? float(dpi.x) / 96.0f : 1.0f;
    }
  }
  origins_.push(o);
}

const tool::ustring& text_analysis::lang_of(html::node* n) {
  html::element* e = n->is_element() ? static_cast<html::element*>(n) : n->parent();
  if (!e) {
    lang_element_ = nullptr;
    return lang_ = n->get_lang();
  }
  if (e == block_) return language_;
  if (e != lang_element_) {
    // A child of the block or of the element read last, without a language of its own, has
    // its parent's: inline blocks side by side each take the block's.
    html::element* parent = html::lang_parent_of(*e);
    bool inherits = parent && (parent == block_ || parent == lang_element_);
    if (!inherits) lang_ = e->get_lang();
    else if (parent == block_) lang_ = language_;
    lang_element_ = e;
  }
  return lang_;
}

}  // namespace d2d
