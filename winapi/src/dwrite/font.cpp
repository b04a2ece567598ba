// Fonts: one face of a family with its weight, stretch, style and simulations; metrics,
// characters, colour and the face come from the face's file.
#include "dwrite/font_records.h"
#include "dwrite_2.h"

namespace winapi::dwrite {
namespace {

// Presents one font entry, together with the simulations chosen for it, as a DirectWrite font.
// Weight, stretch and style are answered from the entry without opening the file. The other
// queries ask the entry for its face, which is opened on first need and then reused. That face
// pointer is borrowed from the entry, and it is null when the file cannot be opened, so each use
// checks it.
class font_object final : public com::object<IDWriteFont2, IID_IDWriteFont, IID_IDWriteFont1, IID_IDWriteFont2> {
 public:
  font_object(std::shared_ptr<font_entry> entry, DWRITE_FONT_SIMULATIONS simulations)
      : entry_(std::move(entry)), simulations_(simulations) {}

  DWRITE_FONT_WEIGHT STDMETHODCALLTYPE GetWeight() override { return entry_->weight; }
  DWRITE_FONT_STRETCH STDMETHODCALLTYPE GetStretch() override { return entry_->stretch; }
  DWRITE_FONT_STYLE STDMETHODCALLTYPE GetStyle() override {
    // A simulated slant outranks the file's own style: an upright face with the oblique simulation
    // reports oblique.
    return simulations_ & DWRITE_FONT_SIMULATIONS_OBLIQUE ? DWRITE_FONT_STYLE_OBLIQUE : entry_->style;
  }
  DWRITE_FONT_SIMULATIONS STDMETHODCALLTYPE GetSimulations() override { return simulations_; }
  void STDMETHODCALLTYPE GetMetrics(DWRITE_FONT_METRICS* metrics) override {
    if (!metrics) return;
    *metrics = {};
    // There is no result code to carry a failure, so a face that does not open leaves the metrics
    // zeroed.
    if (font_face* face = entry_->face(simulations_)) face->GetMetrics(metrics);
  }
  HRESULT STDMETHODCALLTYPE HasCharacter(UINT32 code_point, BOOL* exists) override {
    if (!exists) return E_INVALIDARG;
    font_face* face = entry_->face(simulations_);
    *exists = face && face->has_character(code_point);
    return face ? S_OK : DWRITE_E_FILEFORMAT;
  }
  HRESULT STDMETHODCALLTYPE CreateFontFace(IDWriteFontFace** out) override {
    if (!out) return E_INVALIDARG;
    font_face* face = entry_->face(simulations_);
    *out = com::ref<IDWriteFontFace>(face).copy();
    return face ? S_OK : DWRITE_E_FILEFORMAT;
  }
  HRESULT STDMETHODCALLTYPE GetUnicodeRanges(UINT32 max_count, DWRITE_UNICODE_RANGE* ranges,
                                             UINT32* actual_count) override {
    // Null ranges are allowed with a count of 0, which is how a caller asks for the size.
    if (!actual_count || (max_count && !ranges)) return E_INVALIDARG;
    font_face* face = entry_->face(simulations_);
    if (!face) return DWRITE_E_FILEFORMAT;
    std::vector<std::pair<UINT32, UINT32>> found = face->character_ranges();
    *actual_count = UINT32(found.size());
    // The count is already set, so the caller can retry. With 120 ranges and room for 100, it
    // reads 120 and nothing is copied.
    if (found.size() > max_count) return E_NOT_SUFFICIENT_BUFFER;
    for (size_t i = 0; i < found.size(); ++i) ranges[i] = {found[i].first, found[i].second};
    return S_OK;
  }
  BOOL STDMETHODCALLTYPE IsColorFont() override {
    font_face* face = entry_->face(simulations_);
    return face && face->is_color_font();
  }

 private:
  // Shared with the family, so fonts made from the same entry also share its opened faces.
  std::shared_ptr<font_entry> entry_;
  DWRITE_FONT_SIMULATIONS simulations_;
};

}  // namespace

IDWriteFont* create_font(std::shared_ptr<font_entry> entry, DWRITE_FONT_SIMULATIONS simulations) {
  return new font_object(std::move(entry), simulations);
}

}  // namespace winapi::dwrite
