// Font collections and their families. A family name is found among all the names of every
// family, letter case ignored; a name no family has may stand for another family through the
// collection's aliases.
#include "dwrite/font_records.h"

namespace winapi::dwrite {
namespace {

// Shares ownership of the family's entry, so it stays usable after the collection that made it is
// released.
class family_object final : public com::object<IDWriteFontFamily, IID_IDWriteFontList, IID_IDWriteFontFamily> {
 public:
  explicit family_object(std::shared_ptr<family_entry> family) : family_(std::move(family)) {}

  // The first slot after IUnknown's three (0 to 2). The family holds no pointer back to a
  // collection.
  HRESULT STDMETHODCALLTYPE slot_3() override { return E_NOTIMPL; }
  UINT32 STDMETHODCALLTYPE GetFontCount() override { return UINT32(family_->fonts.size()); }
  HRESULT STDMETHODCALLTYPE GetFont(UINT32 index, IDWriteFont** font) override {
    if (!font) return E_INVALIDARG;
    *font = nullptr;
    if (index >= family_->fonts.size()) return E_INVALIDARG;
    *font = create_font(family_->fonts[index], DWRITE_FONT_SIMULATIONS_NONE);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetFamilyNames(IDWriteLocalizedStrings** names) override {
    if (!names) return E_INVALIDARG;
    *names = create_localized_strings(family_->names);
    return S_OK;
  }
  // The font may carry simulations chosen by match_font to come nearer the request, whereas
  // GetFont gives the face with none.
  HRESULT STDMETHODCALLTYPE GetFirstMatchingFont(DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STRETCH stretch,
                                                 DWRITE_FONT_STYLE style, IDWriteFont** font) override {
    if (!font) return E_INVALIDARG;
    *font = nullptr;
    // The match is used as an index into the fonts, so an empty family has to leave before it.
    if (family_->fonts.empty()) return DWRITE_E_NOFONT;
    font_match match = match_font(family_->fonts, weight, stretch, style);
    *font = create_font(family_->fonts[match.index], match.simulations);
    return S_OK;
  }

 private:
  std::shared_ptr<family_entry> family_;
};

class collection_object final : public com::object<IDWriteFontCollection, IID_IDWriteFontCollection> {
 public:
  collection_object(family_list families, alias_lookup aliases) : families_(std::move(families)), aliases_(aliases) {}

  UINT32 STDMETHODCALLTYPE GetFontFamilyCount() override { return UINT32(families_.size()); }
  HRESULT STDMETHODCALLTYPE GetFontFamily(UINT32 index, IDWriteFontFamily** family) override {
    if (!family) return E_INVALIDARG;
    *family = nullptr;
    if (index >= families_.size()) return E_INVALIDARG;
    *family = new family_object(families_[index]);
    return S_OK;
  }
  // An unknown name is not an error: the call gives S_OK with exists false and index 4294967295,
  // so callers must test exists.
  HRESULT STDMETHODCALLTYPE FindFamilyName(const WCHAR* name, UINT32* index, BOOL* exists) override {
    if (!name || !index || !exists) return E_INVALIDARG;
    std::u16string wanted(name);
    size_t found = find(wanted);
    // Aliases are tried only when no family has the name itself, and may be null. They are taken
    // in order: if the lookup gives A then B and only B is present, B's index is the answer.
    if (found == npos && aliases_)
      for (const std::u16string& alias : aliases_(wanted))
        if ((found = find(alias)) != npos) break;
    *exists = found != npos;
    *index = found != npos ? UINT32(found) : UINT32(-1);
    return S_OK;
  }

 private:
  static constexpr size_t npos = size_t(-1);
  // Goes through the families in index order, so when two share a name the lower index wins. Names
  // in every language count, not just the first.
  size_t find(const std::u16string& name) const {
    for (size_t i = 0; i < families_.size(); ++i)
      for (const localized_name& n : families_[i]->names)
        if (same_name(n.text, name)) return i;
    return npos;
  }

  // No method changes this list after construction, so an index from FindFamilyName stays good for
  // GetFontFamily while the collection lives.
  family_list families_;
  alias_lookup aliases_;
};

}  // namespace

IDWriteFontCollection* create_collection(family_list families, alias_lookup aliases) {
  return new collection_object(std::move(families), aliases);
}

}  // namespace winapi::dwrite
