// The tag registry: one row per tag name (lower case) with its kind, content model, parser
// flags and built-in default style; the row index is the tag id. The built-in tags hold the
// ids 0 to 147 (init_tag_table); names met later are appended. Every operation holds
// html::registry_lock.
#pragma once

#include <cstdint>

#include "tool/containers/hash_table.h"
#include "html/style/style_prop_list.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

namespace tag {

// Kinds.
enum : int32_t {
  kind_new = 0,  // a tag first met in markup
  kind_replaced = 1,  // replaced or atomic: form controls, images, objects, SVG shapes
  kind_block = 2,
  kind_inline = 3,
  kind_table = 4,
  kind_row_group = 5,
  kind_row = 6,
  kind_cell = 7,
  kind_out_of_flow = 8,  // head content, image maps, column definitions, SVG definitions
};

// Content models.
enum : int32_t {
  content_normal = 0,
  content_empty = 1,  // closed at once by the tokenizer
  content_raw_text = 2,  // everything up to the matching end tag is one text
};

// Ids the engine names directly.
enum : int32_t {
  id_unknown = 0,
  id_br = 22,
  id_input = 23,
  id_button = 25,
  id_select = 26,
  id_textarea = 27,
  id_plaintext = 30,
  id_terminal = 31,
  id_p = 32,
  id_text = 33,
  id_before = 34,
  id_after = 35,
  id_marker = 36,
  id_shade = 37,
  id_ul = 38,
  id_ol = 39,
  id_dl = 40,
  id_dir = 41,
  id_menu = 42,
  id_pre = 43,
  id_div = 44,
  id_dd = 47,
  id_dt = 48,
  id_li = 49,
  id_a = 60,
  id_html = 66,
  id_body = 67,
  id_head = 68,
  id_table = 69,
  id_td = 70,
  id_th = 71,
  id_tbody = 72,
  id_thead = 73,
  id_tfoot = 74,
  id_tr = 78,
  id_style = 82,
  id_meta = 83,
  id_link = 84,
  id_script = 85,
  id_component = 86,
  id_reactor = 87,
  id_option = 88,
  id_widget = 91,
  id_param = 92,
  id_object = 93,
  id_fieldset = 94,
  id_popup = 102,
  id_include = 103,
  id_template = 125,
  id_svg = 126,
  id_fragment = 146,
  id_total = 147,
  builtin_count = 148,
};

// SVG content.
enum : int32_t {
  id_g = 127, id_path = 128, id_rect = 129, id_circle = 130, id_ellipse = 131, id_line = 132,
  id_polyline = 133, id_polygon = 134, id_switch = 135, id_use = 136, id_defs = 137, id_mask = 138,
  id_radialgradient = 139, id_lineargradient = 140, id_stop = 141,
};

// Image elements.
enum : int32_t {
  id_icon = 105,
};

// Replaced and embedded content laid out as one atomic inline box.
enum : int32_t {
  id_hr = 51,
  id_img = 61,
  id_iframe = 99,
  id_frame = 100,
  id_picture = 104,
};

// Table parts without a role elsewhere.
enum : int32_t {
  id_caption = 75,
};

struct tag_def {
  tool::string name;
  int32_t kind = kind_new;
  int32_t content_model = content_normal;
  int32_t flags = 0;
  // The tag's built-in declaration list, made by the style code; null until then.
  tool::handle<style_prop_list> default_style;
};

}  // namespace tag

// Rows in id order behind a 128-bucket index of their lower-case names.
class tag_table : public tool::hash_table<tool::string, tag::tag_def> {
public:
  tag_table() : tool::hash_table<tool::string, tag::tag_def>(128) {}
};

// Appends a row for a name not in the table and answers true. A known name keeps its columns,
// loses its default style, and answers false.
bool register_tag(tool::chars name, int32_t kind, int32_t content_model, int32_t flags);
// The id of the name; an unknown name is appended as a kind-0 row when create is set, else
// answers 0.
int32_t intern_tag_name(tool::chars name, bool create);
int32_t intern_tag_name_slice(tool::chars name);

// The row's name. Ids -1 and -2 read as 0; any other id outside the table gives row 0's name
// and becomes 0.
tool::string tag_name_of(int32_t& id);
// Columns of a row (ids -1 and -2 read as 0); outside the table: kind 3, model 0, flags 0.
int32_t tag_kind(int32_t id);
int32_t tag_content_model(int32_t id);
int32_t tag_parse_flags(int32_t id);

// The built-in style of the row the id clamps to (negative ids to row 0, ids past the end to
// the last row); when that row has none and exact is false, row 0's.
tool::handle<style_prop_list> tag_default_style(int32_t id, bool exact);
// Stores a row's built-in style; an id outside the table is ignored.
void set_tag_default_style(int32_t id, tool::handle<style_prop_list> style);
// The style code's builder of every row's default style, run by init_tag_table outside the
// lock once the tags are registered. None until the style code sets it; answers the builder
// it replaced.
using tag_styles_builder = void (*)();
tag_styles_builder set_tag_styles_builder(tag_styles_builder builder);
// Runs the builder when one is set; called without the lock held.
void run_tag_styles_builder();

// Registers the built-in tags in id order, then runs the default-style builder.
void init_tag_table();
// The registration step alone, for callers that run the builder later.
void register_builtin_tags();
// Drops every row's default style; names and ids stay.
void release_tag_default_styles();

}  // namespace html
