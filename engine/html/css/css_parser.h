// The style sheet parser: rule sets with their declaration blocks, variables, attribute
// declarations and mixin applications, and the at-rules, written into style bags. It never
// stops on bad input: each problem is reported with the source URL and line, the offending
// part is skipped and parsing goes on.
#pragma once

#include <cstdint>

#include "html/css/css_scanner.h"
#include "html/css/property_id_cache.h"
#include "html/css/style_def.h"
#include "html/view/debug_printf.h"
#include "tool/containers/hash_table.h"
#include "tool/eval/conduit.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class document;
class style_bag;
class style_prop_list;

class css_parser {
public:
  // owner_key: the key of the text's source; parsing a whole sheet extends it per segment.
  css_parser(const tool::string& owner_key, tool::wchars text, document* d, const tool::string& source_url,
             int first_line);
  // UTF-8 text, read in place (see css_scanner).
  template <class T>
    requires std::same_as<T, tool::bytes>
  css_parser(const tool::string& owner_key, T utf8, document* d, const tool::string& source_url, int first_line)
      : scanner(utf8, source_url, first_line), source_url(source_url), doc(d), lookup(bag_of(d)), key_(owner_key),
        rule_key_(owner_key) {}

  // The key given to the rules read now: the sheet's key and the code of its current segment
  // (a segment ends at each @import).
  tool::string owner_key() const { return rule_key_; }
  // Starts the sheet's own segments under the current key.
  void begin_segments();
  // After an @import: the following rules sort after the imported ones.
  void next_segment() {
    ++segment_;
    make_rule_key();
  }

  // A message of the css source: the format's last two arguments are the URL and the line.
  template <class... A>
  void report(int severity, int line, const char* format, A... args) const {
    debug_printf(debug_source::css, severity, format, args..., source_url.c_str(), line);
  }

  css_scanner scanner;
  tool::string source_url;
  document* doc;
  // Where @const and @mixin names are resolved: the document's bag, or the style set being read.
  style_bag* lookup;
  // The condition of the enclosing @media blocks.
  tool::handle<tool::eval::conduit> condition;
  // Whether that condition held while the sheet was read.
  bool condition_holds = true;
  // The parse that imported this text, for cutting import cycles; null for a top-level text.
  const css_parser* importer = nullptr;
  property_id_cache property_ids;
  // Room for the values of one declaration, kept from block to block.
  tool::array<tool::value> value_room;
  // The list a rule set's block is read into, kept from block to block; each rule's own list
  // then takes its declarations at their exact size.
  tool::handle<style_prop_list> declaration_room;

  // The key and segment in effect; blocks that read with a copy of the key save and restore
  // them around their rules.
  struct key_state {
    tool::string key;
    int32_t segment;
  };
  key_state save_key() const { return {key_, segment_}; }
  void restore_key(const key_state& k) {
    key_ = k.key, segment_ = k.segment;
    make_rule_key();
  }

private:
  static style_bag* bag_of(document* d);
  // Made once per segment: every rule of a segment shares the one string.
  void make_rule_key();

  tool::string key_;
  int32_t segment_ = -1;
  tool::string rule_key_;
};

// A whole text (or, with keep set, the rest of a @media block) into the bag (the document's
// when none is given). False when the media text does not compile, or is false while keep is
// clear.
bool parse_style_sheet(css_parser& p, tool::wchars media, bool keep, style_bag* bag);
// Rules and at-rules up to the end or, in a block, an unmatched "}", which is consumed. The
// rules of a whole text go on after a stray "}".
bool parse_rule_list(css_parser& p, style_bag* bag, bool whole_text = false);
// The same with a copy of the owner key, so that imports inside do not advance it.
void parse_rule_list_with_key_copy(css_parser& p, style_bag* bag);
// The declarations of a block up to its "}"; false at the end of the text or after an error
// that dropped the block.
bool parse_declarations(css_parser& p, style_prop_list* list);
// Value tokens up to and including ";" or "}"; answers that token (0 at the end).
int skip_declaration(css_parser& p);
// Inside the braces of a block at-rule (@font-face, @image-map): the next "name:" with stray
// ";" passed over. `named` gives the name; `ended` the "}" or the end of the text; `malformed`
// any other token, or a name without ":".
enum class block_declaration { named, ended, malformed };
block_declaration next_block_declaration(css_parser& p, tool::ustring& name);
// Name tokens counting braces from depth (0 outside a block, 1 inside one) to the "}" that
// closes the next block or the current one; answers the last token.
int skip_block(css_parser& p, int depth);
// Whether a token read with the selector reader can begin a selector.
bool can_start_selector(int token);
// A declaration block read into one list that the selectors share, each added as a rule of the
// bag with the current key and condition; the selectors are cleared.
void add_rule_set(css_parser& p, style_bag* bag, style_def_list& selectors);
// Text of white space only.
bool is_blank(tool::wchars text);

// The at-rules.
void parse_media_rule(css_parser& p, style_bag* bag);
void parse_if_rule(css_parser& p, style_bag* bag);
// The block is read when every declaration the condition needs is accepted by the dispatcher.
void parse_supports_rule(css_parser& p, style_bag* bag);
// The truth of a supports condition such as "(name:value)": read up to the end of the text,
// or, with opened_block, up to the "{" that follows it (consumed; *opened_block tells whether it
// was met). False for a condition that does not parse, with the first error's message in error.
bool parse_supports_condition(css_parser& p, const char** error = nullptr, bool* opened_block = nullptr);
void parse_const_rule(css_parser& p, style_bag* bag);
void parse_mixin_rule(css_parser& p, style_bag* bag);
void parse_keyframes_rule(css_parser& p, style_bag* bag);
// A named set registered in the parent; null on error.
tool::handle<style_bag> parse_set_rule(css_parser& p, style_bag* parent);
// The whole text as an anonymous set (what scripts build); null on error.
tool::handle<style_bag> parse_style_set(css_parser& p);
void parse_import_rule(css_parser& p);
void parse_include_rule(css_parser& p);
void parse_font_face_rule(css_parser& p);
void parse_image_map_rule(css_parser& p);

class mixin;
// After a mixin's name in a block: the optional "(" arguments ")", bound to the mixin's
// parameters by position. Answers how many were bound.
int read_mixin_arguments(css_parser& p, const mixin& m, tool::hash_table<tool::ustring, tool::value>& bound);

}  // namespace html
