// Gathering a paragraph into the analysis record: its text as the walk hands out its pieces,
// and of each piece's node what computing reads of it and its style (the run's level and font
// with the font's face made, the language, the typographic features, the placement mode,
// whether it keeps breaks out), so that assembling the text and its runs from the pieces, and
// computing them, touch no node, style or view.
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

void text_analysis::gather(tool::slice<html::node_handle> nodes, const tool::ustring* block_language) {
  html::view* v = get_view();
  const html::style* s = block_->get_style(v);
  language_ = block_language ? *block_language : block_->get_lang();
  // Runs of the block's own text read its language without asking it again.
  lang_element_ = block_;
  lang_ = language_;
  direction = s && s->direction == 1 ? 1 : 0;
  int32_t ws = s ? s->white_space : html::style::unset;
  collapses_ = ws != 2 && ws != 3;
  collect(nodes);
  if (nodes.length == 1 && nodes[0] && nodes[0]->is_text() && nodes[0]->is_blank()) {
    blank_piece_ = int32_t(pieces_.length());
    pieces_.add().node = nodes[0].ptr();
    // Its text is never empty.
    ++gathered_count_;
  }
  gathered_count_ += uint32_t(gathered_units_.length());
  if (!gathered_marks_.is_empty()) {
    // Runs of marked text take their own styles, which only this thread may ask for.
    assemble();
    for (html::tflow::text_run& r : runs) origins_.push(gather_run(r, s));
    return;
  }
  for (gathered_piece& p : pieces_) {
    p.run = make_run(p.node, 0, 0, 0, 0);
    p.origin = gather_run(p.run, s);
  }
  from_pieces_ = true;
}

void text_analysis::collect(tool::slice<html::node_handle> nodes) {
  // Room for the paragraph's own text at once: growing step by step costs a short paragraph
  // more than collecting it.
  size_t own_units = 1;
  for (const html::node_handle& n : nodes)
    if (n && n->is_text()) own_units += static_cast<const html::text*>(n.ptr())->chars.length();
  gathered_units_.reserve(own_units);
  html::view* v = get_view();
  html::tflow::collect_inline_text(v, block_, nodes, [&](tool::wchars piece, tool::slice<uint64_t> marks, html::node* n) {
    gathered_piece& p = pieces_.add();
    p.node = n;
    if (piece.length == 1 && piece[0] == 0 && n->is_element()) {
      p.placeholder = true;
      p.takes_room = html::tflow::white_space_variant::placeholder_takes_room(v, static_cast<html::element*>(n));
      ++gathered_count_;
      return;
    }
    p.start = uint32_t(gathered_units_.length());
    p.length = uint32_t(piece.length);
    gathered_units_.append(piece.start, piece.length);
    if (marks) {
      p.first_mark = int32_t(gathered_marks_.length());
      gathered_marks_.append(marks.start, marks.length);
    }
  });
}

void text_analysis::assemble() {
  if (assembled_) return;
  assembled_ = true;
  units_.reserve(gathered_count_ + 1);
  html::tflow::white_space_variant variant(*this, units_, collapses_, language_.to_slice());
  const tool::wchars all = gathered_units_.to_slice();
  for (size_t i = 0; i < pieces_.length(); ++i) {
    if (int32_t(i) == blank_piece_) continue;
    const gathered_piece& p = pieces_[i];
    assembling_ = int32_t(i);
    if (p.placeholder) {
      variant.append_placeholder(p.node, p.takes_room);
    } else {
      tool::slice<uint64_t> marks;
      if (p.first_mark >= 0) marks = gathered_marks_.to_slice().sub(size_t(p.first_mark), p.length);
      variant.append(all.sub(p.start, p.length), marks, p.node);
    }
  }
  variant.finish();
  // Let go here, on whichever thread assembles, rather than with the record.
  gathered_units_.release();
  gathered_marks_.release();
  if (units_.is_empty() && blank_piece_ >= 0) {
    units_.push(gather_zero_width_space);
    assembling_ = blank_piece_;
    add_run(pieces_[blank_piece_].node, 0, 1, 0, 0);
  }
  text = units_.data();
  text_length = uint32_t(units_.length());
}

void text_analysis::add_run(html::node* n, uint32_t start, uint32_t length, int32_t node_offset, uint64_t mark) {
  if (!from_pieces_) return html::tflow::text_analysis::add_run(n, start, length, node_offset, mark);
  // The node is the piece's, or an earlier one's whose collapsed space is written before it.
  int32_t i = assembling_;
  while (i > 0 && pieces_[i].node != n) --i;
  gathered_piece& p = pieces_[i];
  html::tflow::text_run run = p.first_run < 0 ? std::move(p.run) : runs[p.first_run];
  if (p.first_run < 0) p.first_run = int32_t(runs.length());
  run.start = start;
  run.length = length;
  run.node_offset = node_offset;
  run.char_mark = mark;
  append_run(std::move(run));
  run_origin o = p.origin;
  o.start = start;
  origins_.push(o);
}

text_analysis::run_origin text_analysis::gather_run(html::tflow::text_run& run, const html::style* block_style) {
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
  return o;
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
