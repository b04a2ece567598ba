// The root element of a loaded document, and what the whole document shares: its URLs, the
// name pools and style bag of its styles, its tables of entities, ids and URL aliases, the
// archives mounted on it, the elements it keeps outside its tree, and the link to its view.
// A document is either the top-level document of a view (it answers through its view link) or
// the document of a frame element (it answers through that element, its parent).
#pragma once

#include <cstdint>

#include "gool/cursor.h"
#include "html/dom/element.h"
#include "html/dom/image_map.h"
#include "html/dom/image_rec.h"
#include "html/dom/kept_matching.h"
#include "html/css/style_bag.h"
#include "html/view/view.h"
#include "tool/containers/dictionary.h"
#include "tool/containers/handle_pool.h"
#include "tool/containers/hash_table.h"
#include "tool/containers/pool.h"
#include "tool/url/url.h"
#include "tool/text/ustring_ignore_case.h"
#include "tool/weak.h"
#include "xdomjs/runtime/js_context_ref.h"

namespace tool {
class cabinet;
class function_value;
namespace eval {
class conduit;
}  // namespace eval
}  // namespace tool

namespace html {

// A host object that supplies named values to a document's media queries and expressions,
// ahead of the view's media variables.
class variables_provider {
public:
  virtual const media_var_table& get_variables() = 0;

protected:
  ~variables_provider() = default;
};

class document : public element {
public:
  // A document lays its children out in vertical flow.
  int get_layout_kind() const override { return 1; }
  // The root layout: a vertical block whose inline runs lay out in anonymous "TEXT" blocks
  // (layout/root_layout.cpp).
  void create_layout_object(view* v) override;
  // Repaints the laid-out document before its layout goes (layout/root_layout.cpp).
  void drop_layout(view* v) override;
  // A frame's document is shown where its frame element is; a top document by its view.
  iwindow* window_of(view* v) override;
  // The counts that read this marker count as 0.
  static constexpr int32_t count_unset = INT32_MIN;
  static constexpr int32_t ready_unset = 255;
  static constexpr int32_t ready_disposed = 0;

  // An evaluation in progress, for the re-entrancy guard of CSS script expressions.
  struct evaluation {
    const element* target;
    const tool::eval::conduit* expression;
  };

  // Tag ids 0xFFFFFFFE and above give tag 0.
  document(tool::wchars url, uint32_t tag);
  // The copy that cloning makes: the source's URL, view link, image records and maps (shared),
  // entities and style block counter, its element part and clones of its children; everything
  // else fresh (no cursors), and isolated.
  document(const document& source);
  document& operator=(const document&) = delete;
  ~document() override;

  static const void* document_type_id();
  const void* get_type_id() const override { return document_type_id(); }
  bool is_of_type(const void* id) const override;
  tool::chars get_type_name() const override { return tool::chars("html.document"); }

  int get_node_type() const override { return type_document; }
  bool is_document() const override { return true; }
  document* get_owner_document() const override { return const_cast<document*>(this); }
  element* get_document_host() const override { return const_cast<document*>(this); }
  view* get_document_view() const override;
  bool is_connected() const override;
  node_handle clone_node() const override;
  // Marks the document disposed and lets go of its floating elements (disposed on the same
  // stack), styles and expressions.
  void begin_disposal(view* v, disposal_stack& stack) override;
  // "Document(" and the tag, id and classes as an element names them.
  tool::string get_debug_name() const override;
  // The element's own reading; without one, the attached view's.
  tool::ustring get_lang() const override;
  tool::ustring get_theme() const override;
  // Only the first three of the element's tests: no tab index or control is asked.
  bool is_focusable(view* v) override;
  // The tree's children, then the floating elements still owned here, the last first.
  void collect_element_children(element_list& out) const override;

  // ---- Defaults of records nobody below consumed (document_links.cpp, document_keys.cpp) ----
  bool handle_behavior_event(view* v, event& e) override;
  // Hyperlink clicks, navigation, "command" attributes, focus and bring-into-view requests.
  bool handle_behavior_default(view* v, event& e);
  // A navigation request's data ("url", "target"): an anchor here, the system shell, a named
  // frame, else this document replaced; whether it was carried out.
  bool navigate_to(view* v, const tool::value& data);
  // Arrow, page, home and end keys scroll the focus element, else the document.
  bool handle_key_default(view* v, event& e) override;
  // A tooltip for the owner, with role "tooltip": kind 0 the element whose id the text is, 1 a
  // popup of the text, 2 a popup of the text as markup, 3 a popup of the owner's text. The
  // popups made here float in this document, their parent link the owner, until they close.
  element_handle create_tooltip(view* v, tool::wchars text, int kind, element* owner);

  // Links the document to the view showing it, replacing the previous link.
  void attach_view(view* v) { view_link = v; }
  // No live parent element, and a live view.
  bool is_top_level() const;
  bool needs_style_refresh() const;
  // A frame's document whose frame element carries "sandbox".
  bool is_sandboxed() const;

  // The document of the frame element that holds this one, or null.
  document* enclosing_document() const;
  // Whether the document came from outside this machine: its own URL says so, it was opened
  // from a remote document (through data:, about: or any navigation), or a remote document
  // holds it. A remote document may not reach local resources.
  bool is_remote() const;

  // The BODY and HEAD children: the cached one while it lives, else the first such child,
  // else a new one appended last.
  element* get_body();
  element* get_head();
  element* find_body_child() const;
  element* find_head_child() const;
  // The BODY child holds 65 child nodes or more.
  bool has_large_body() const;

  // The element with that id: the cached one while it lives, else the first in document order
  // (nested documents not entered), caching every id met on the way.
  element* find_by_id(tool::wchars id);
  // An element's id attribute was set: the element takes the id's entry, unless the document
  // itself holds that id.
  void on_id_set(element* e, tool::wchars new_id);
  // The element no longer carries the id: its entry goes when it names the element.
  void on_id_removed(element* e, tool::wchars old_id);

  // Keeps an element alive outside the tree (a popup, a tooltip), parented here when it has
  // no parent of its own.
  void adopt_floating_element(element* e);

  // ---- Accessibility and the document's place in its view (document_accessibility.cpp) ----
  // The text of the first "head>title", else the element's answer.
  bool get_accessible_name(view* v, tool::ustring& out) override;
  // Isolated copies sit at the origin; a root document is moved so that its effects box starts
  // at the view's origin; a frame's document sits where its frame element's document shows it.
  gool::point get_position_in_view(view* v) override;
  // A root document adds its root offsets to the translation.
  void get_transform_to_view(view* v, gool::affine_matrix& m) override;

  // Named text entities: this document's, then those up the frame chain, then the built-in
  // names. The first definition of a name stays.
  bool resolve_entity(tool::chars name, tool::ustring& out) const;
  void define_entity(tool::chars name, const tool::ustring& text);

  // A variable by name: the variables provider's, else (unless isolated) the view's media
  // variables.
  bool resolve_variable(tool::wchars name, tool::value& out) const;
  // The media version of this document plus those up the frame chain.
  int32_t media_version() const;
  // The guard against an expression that evaluates itself for the same element: false when
  // that evaluation is already running.
  bool enter_evaluation(const element* target, const tool::eval::conduit* expression);
  void leave_evaluation(const element* target, const tool::eval::conduit* expression);

  // Style sheets (document_style_sheets.cpp). The next sequential id of a STYLE or stylesheet
  // LINK element, the owner key of its sheet: "A", "B", … in source order for any count, none
  // a prefix of another, all below "z" (html/css/style_keys.h).
  tool::string next_style_block_id();
  // A STYLE or stylesheet LINK element was parsed or changed: its inline text, or the sheet
  // its URL names, is parsed into the style bag.
  void on_style_sheets_changed(element* e);
  // A STYLE or LINK element's sheet, parsed into the document's bag under the element's
  // sequential id; true when handled (parsed, or skipped for its language).
  bool add_style_block(element* e, tool::wchars text);
  // A sheet loaded by URL for style sets, under the key "z"; true when it was parsed.
  bool load_style_sheet(tool::chars url);
  // A style sheet request whose data arrived later: parsed with the owner key and media text
  // it carries, then the document restyles. A failed one is reported instead.
  void on_style_sheet_data(view* v, request* r);
  // A sheet that could not be loaded: a warning, and an "error" event on the STYLE or LINK
  // element whose sheet it was. The page goes on without it.
  void on_style_sheet_failed(view* v, request* r);

  // Style text handed in whole (document_style_text.cpp). The host's style text of the window
  // replaces every rule and style set of the document's bag; relative URLs in it resolve
  // against the base given (none when empty). The caller restyles. Always true.
  bool set_styles_from_text(tool::wchars text, const tool::string& base_url);
  // One property of the declarations from value text: several values go as one list.
  enum property_text_result : int { property_set = 0, property_unparsed = 2 };
  int set_property_from_text(style_prop_list& target, uint32_t id, tool::wchars text);

  // Images, image maps and cursors (document_images.cpp, document_image_maps.cpp,
  // document_cursors.cpp). Records are kept by absolute URL, path text or fragment key.
  using image_record_table = tool::dictionary<tool::string, tool::handle<image_rec>>;
  // The record of an image URL, resolved against the document; a frame's document takes the
  // top document's record when that one has it. Empty for an empty URL.
  image_ref get_image_record(tool::chars url);
  // Lets go of a reference; its record leaves the table when nobody else holds it.
  void release_image_record(image_ref& ref);
  // Records of images drawn from path data, keyed by the text itself: a path image, or for the
  // icon form a boxed path image when the text starts with "left top width height;".
  image_ref get_path_image_record(tool::chars text);
  image_ref get_icon_image_record(tool::chars text);
  // The image an icon text names: boxed when it starts with a box, else a plain path image.
  static tool::handle<gool::image> make_icon_image(tool::chars text);
  // A new record under the key (replacing one there), with the record of the text before the
  // first "#" as its base, made when missing.
  static image_ref make_image_record(image_record_table& records, const tool::string& key, gool::image* img);
  // Builds a map from a parsed @image-map statement and enters it under its name; false, with an
  // earlier map of that name kept, when the definition breaks the grid rules.
  bool define_image_map(tool::wchars name, tool::slice<image_map_source_def> sources, int32_t& columns, int32_t& rows,
                        tool::slice<tool::value> items);
  // The map of that name here, else (for other documents than the master) the master's.
  tool::handle<image_map> find_image_map(tool::wchars name) const;
  // A fragment of a map by area name or by cell, kept as a record under "map(area)" or
  // "map(column,row)"; two null handles when no map has that name.
  image_ref get_image_map_fragment_by_name(tool::wchars map, tool::wchars area);
  image_ref get_image_map_fragment_by_cell(tool::wchars map, int32_t column, int32_t row);

  // An image value of a style (document_image_values.cpp): "none" clears the target; url, path
  // and icon strings, "url(...)" text and image-map(...) calls resolve to records. False, with
  // the target unchanged, for anything else.
  bool image_ref_from_value(image_ref& target, const tool::value& v);
  // The cursor of a URL (an image with a hot spot, else a cursor file), fetched once through the
  // view without waiting: null (the default cursor) until it has arrived, and for good when the
  // fetch failed. An arrival restyles the document, so that styles take the cursor.
  tool::handle<gool::cursor> load_cursor(tool::chars url, const gool::point* hot_spot);
  // A request made for the document finished: images, style sheets and cursors go to their
  // handlers, and the view hears once every counted request is in.
  void on_request_complete(view* v, request* r) override;
  void on_image_data(view* v, request* r);
  void on_cursor_data(view* v, request* r);
  // Publishes a decoded image under its own URL and tells the elements.
  void set_image(view* v, gool::image* img);
  // A deep restyle: every image drops its cached renderings.
  void drop_render_caches(view* v);
  void invalidate_style(view* v, bool deep) override;

  // Mounts an archive under a URL prefix (made to end in "/"), replacing one mounted there.
  void add_mount(const tool::string& prefix, const tool::handle<tool::cabinet>& archive);
  // Serves a URL from the first archive whose prefix begins it, here or up the frame chain.
  // True once a prefix matched, with the item's bytes in out when it is a file there.
  bool find_mounted(tool::chars url, tool::array<uint8_t>& out) const;

  const tool::url& get_url() const { return document_url; }
  void set_url(const tool::url& u) { document_url = u; }
  // The base URL once its text is set, else the document URL.
  const tool::url& get_base_url() const;
  void set_base_url(const tool::url& u) { base_url = u; }
  doc_style_bag& get_style_bag() { return styles; }

  // Declared in the order of building; members go in the reverse order. The tables and pools
  // keep their containers' bucket counts (32; 36 for the name pools); the handle pools start
  // at 32 and grow with their items.
  bool host_flag_first = true;
  // Style elements and style sheets are processed only while this is set.
  bool style_switch = true;
  bool host_flag_third = true;
  // Archives mounted on the document, by URL prefix ending in "/".
  tool::hash_table<tool::string, tool::handle<tool::cabinet>> mounts;
  // Interned strings of the document's style values; each pool carries its own lock.
  tool::pool<tool::string> narrow_pool;
  tool::pool<tool::ustring, tool::ustring_ignore_case> wide_pool_ci;
  tool::pool<tool::ustring> wide_pool;
  tool::handle_pool<tool::function_value> function_values;
  doc_style_bag styles{*this};
  // The "style" attribute moves into the element's runtime style when it is styled.
  bool parse_style_attributes = true;
  // The pending restyle whose elements may keep what they matched.
  kept_matching kept_matches;
  // Set only for the private document that holds the master style sheet.
  bool is_master = false;
  tool::url document_url;
  tool::url base_url;
  // Opened from a remote document: it keeps that origin whatever its own URL says.
  bool remote_origin = false;
  // Some element of the document has had a layout object built. Until then nothing of it is
  // measured, and its first layout builds from the tree as it stands.
  bool layout_begun = false;
  tool::handle_pool<tool::eval::conduit> expressions;
  tool::array<evaluation> evaluation_guard;
  // Elements the document keeps alive outside its tree (tooltips, popups).
  // Collecting the children drops those that moved to another document.
  mutable element_list floating_elements;
  tool::weak_handle<view> view_link;
  // Borrowed from the host; dropped when the document is disposed.
  variables_provider* variables = nullptr;
  // Changes of the document's media variables.
  int32_t own_media_version = 0;
  // Set in copies: variables are not looked up in the view.
  bool isolated = false;
  image_record_table image_records;
  tool::hash_table<tool::ustring, tool::handle<image_map>> image_maps;
  // By absolute URL; a null cursor is kept while the file is on its way and after its fetch
  // failed or decoded to nothing.
  tool::hash_table<tool::string, tool::handle<gool::cursor>> cursors;
  // The hot spots of cursor images still on their way, by absolute URL.
  tool::hash_table<tool::string, gool::point> cursor_hot_spots;
  tool::hash_table<tool::string, tool::ustring> entities;
  // Elements by id: a cache, where a dead entry counts as absent.
  tool::hash_table<tool::ustring, tool::weak_handle<element>> ids;
  tool::weak_handle<element> body;
  tool::weak_handle<element> head;
  // URL prefix -> replacement, in insertion order.
  tool::dictionary<tool::string, tool::string> url_aliases;
  int32_t pending_resources = count_unset;
  int32_t pending_style_sheets = count_unset;
  // Source of the sequential ids of STYLE and LINK elements.
  int32_t style_block_counter = 64;
  int32_t ready_state = ready_unset;
  bool debug_mode = false;
  // The request whose data the document was made from.
  tool::handle<request> current_request;
  // Whether its script elements and "ready" run (SVG documents shown as images clear it), and
  // whether style sheets may attach script classes.
  uint8_t scripts_allowed = 1;
  uint8_t script_classes_allowed = 1;
  // The document's script context, released before the document goes.
  qjs::js_context_ref script_context;

private:
  element* find_child_with_tag(uint32_t t) const;
  // Repaints the document and tells every element below it, without recursion.
  void announce_image(view* v, const image_ref& img);
  element* find_or_append_child(tool::weak_handle<element>& cache, uint32_t t);
  // Puts a fresh block record in place of the element's shared default one.
  void install_layout_data();
};

}  // namespace html
