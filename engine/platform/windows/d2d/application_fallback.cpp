// The fallback search for a character: the document's families in order (generic families
// expand to their lists, "!" is the system font), then the script's default families, each
// accepted only when it has the character (past the second step any family is taken). Every
// list ends in "!", so a search always ends with a font.
#include "platform/windows/backend_choice.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/fallback_lists.h"
#include "platform/windows/d2d/family_lists.h"
#include "platform/windows/d2d/font_lookup_context.h"
#include "tool/unicode/script_class.h"

namespace d2d {

namespace {

// The cursive and fantasy lists end in sans-serif, which is itself an entry of this table, so they
// go through a second expansion.
constexpr generic_expansion generic_fallbacks[] = {
    {u"monospace", u"consolas,courier new,!", false},
    {u"sans-serif", nullptr, false},
    {u"serif", nullptr, true},
    {u"cursive", u"vladimir script,freestyle script,sans-serif", false},
    {u"fantasy", u"jokeman,comic sans ms,sans-serif", false},
};

// The deepest step that still tests for the character: at depth 2 a family lacking it is refused,
// at depth 3 it is taken.
constexpr int unchecked_depth = 2;
// The script class of symbols and emoji.
constexpr int emoji_script_class = 7;

}  // namespace

class fallback_search final : public fallback_search_steps {
public:
  // Results are written straight into the caller's handle, which therefore has to outlive the
  // search; a failed attempt can leave it null.
  fallback_search(application* app, tool::handle<gool::font>& out, gool::font* current, tool::wchars language,
                  int script_class, char32_t ch)
      : fallback_search_steps({generic_fallbacks, std::size(generic_fallbacks)}, directwrite_fallback_lists,
                              script_class, language),
        app_(app), lookup_(app->system_fonts()), out_(out), current_(current), ch_(ch) {}

private:
  bool take_system_font() override {
    // Symbols and emoji take a colour face before the system font's monochrome glyphs.
    if (app_->prefers_color_glyphs(ch_)) {
      // With true only colour families qualify, so an empty name means that none has the character
      // and the system font gets its turn.
      tool::ustring color = app_->find_system_family_with_char(ch_, true);
      if (!color.to_slice().empty() && (out_ = make(color.to_slice()))) return true;
    }
    out_ = make(system_family().to_slice());
    if (out_ && out_->has_glyph(ch_)) return true;
    tool::ustring family = app_->find_system_family_with_char(ch_);
    if (family.to_slice().empty()) {
      // No installed family has the character. The current font is handed back and the search
      // reports success, so it ends here.
      out_ = current_;
      return true;
    }
    out_ = make(family.to_slice());
    return bool(out_);
  }

  // Returning false rejects the token and leaves result untouched. Returning true settles it, and
  // result then says whether a font could be made.
  bool try_family(tool::wchars token, bool& result) override {
    com::asset<IDWriteFontFamily> family = find_family(token);
    com::asset<IDWriteFont> matched;
    if (!family || FAILED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT(current_->weight), DWRITE_FONT_STRETCH_NORMAL,
                                                      current_->italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL,
                                                      matched.target())))
      return false;
    BOOL has = FALSE;
    // A zero character skips the test, and a failed HasCharacter call counts as a missing
    // character.
    if (ch_ != 0 && depth() <= unchecked_depth && (FAILED(matched->HasCharacter(UINT32(ch_), &has)) || !has))
      return false;
    out_ = make(token);
    // Binds the very face that was matched and tested above, so the font does not depend on a
    // second lookup by name.
    if (out_) static_cast<font*>(out_.ptr())->bind_dwrite_font(matched.ptr());
    result = bool(out_);
    return true;
  }

  com::asset<IDWriteFontFamily> find_family(tool::wchars token) {
    com::asset<IDWriteFontFamily> family;
    // Memory fonts come first, so a document's own font hides an installed family of the same
    // name. If GetFontFamily fails, the family stays null and try_family rejects the token.
    if (const memory_font_face* face = app_->find_memory_font_face(token, current_->weight, current_->italic != 0)) {
      face->collection->GetFontFamily(0, family.target());
      return family;
    }
    return lookup_.find_family(token);
  }

  // Copies everything but the family from the current font, so a substitute keeps its size, weight
  // and slant. Null when the font cannot be realized.
  tool::handle<gool::font> make(tool::wchars family) {
    return app_->create_font(family, current_->size, current_->weight, current_->italic != 0,
                             current_->design_metrics);
  }

  tool::ustring system_family() override {
    gool::application::system_font sf;
    return app_->get_system_font(u"system", sf) ? sf.family : tool::ustring();
  }

  application* app_;
  font_lookup_context lookup_;
  tool::handle<gool::font>& out_;
  gool::font* current_;
  char32_t ch_;
};

// Holds the application lock for the whole search. The calls below take the same lock again on
// this thread, so it has to be re-entrant. Without a system collection or a current font it
// returns false and leaves out as it was; a script class of 0 is worked out from the character.
bool application::for_each_font(tool::handle<gool::font>& out, tool::wchars list, gool::font* current,
                                 tool::wchars language, int script_class, char32_t ch) {
  tool::auto_lock guard(mswin::application_lock());
  if (!system_fonts_ || !current) return false;
  if (script_class == 0 && ch != 0) script_class = tool::script_class_of(ch);
  fallback_search search(this, out, current, language, script_class, ch);
  return search.step(list);
}

// Runs up to two full scans: colour then monochrome for an emoji when colour is preferred,
// monochrome then colour otherwise.
tool::ustring application::find_system_family_with_char(char32_t ch) {
  bool color_first = prefers_color_glyphs(ch);
  tool::ustring first = find_system_family_with_char(ch, color_first);
  return first.to_slice().empty() ? find_system_family_with_char(ch, !color_first) : first;
}

bool application::prefers_color_glyphs(char32_t ch) const {
  return write_factory4() && tool::script_class_of(ch) == emoji_script_class;
}

// Scans in collection order and returns the first match, judging each family by its normal-weight
// upright face alone. Families without a usable name are skipped, because the name is the result.
tool::ustring application::find_system_family_with_char(char32_t ch, bool color) {
  tool::auto_lock guard(mswin::application_lock());
  if (!system_fonts_) return {};
  UINT32 count = system_fonts_->GetFontFamilyCount();
  for (UINT32 i = 0; i < count; ++i) {
    com::asset<IDWriteFontFamily> family;
    com::asset<IDWriteFont> first;
    com::asset<IDWriteFont2> colored;
    BOOL has = FALSE;
    if (FAILED(system_fonts_->GetFontFamily(i, family.target()))) continue;
    tool::ustring name = english_family_name(family.ptr());
    if (name.to_slice().empty() ||
        FAILED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                            DWRITE_FONT_STYLE_NORMAL, first.target())) ||
        FAILED(first->HasCharacter(UINT32(ch), &has)) || !has)
      continue;
    // A face without IDWriteFont2 counts as monochrome, so it can only be found when color is
    // false.
    bool is_color = SUCCEEDED(first.query(IID_IDWriteFont2, colored)) && colored->IsColorFont();
    if (is_color == color) return name;
  }
  return {};
}

}  // namespace d2d
