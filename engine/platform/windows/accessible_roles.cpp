// The role and state tables: control types first, then links, menu items, "role" attributes,
// popups and tags; the state flags mapped bit by bit.
#include "platform/windows/accessible_roles.h"

#include <oleacc.h>

#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/popup.h"
#include "html/view/view.h"

namespace mswin {

namespace {

// Kinds the code below tests by number. 29 and 10 also have rows in role_by_control; 41 has none,
// because only the MSAA variant turns it into an outline, ahead of that table.
constexpr int role_menu_control = 29, role_tree_view = 41, role_drop_down = 10;

struct code_role {
  int code;
  LONG role;
};
// Searched from the top by accessible_role. A kind without a row is no error: the element goes on
// to the link, menu item, attribute, popup and tag tests.
constexpr code_role role_by_control[] = {
    {2, ROLE_SYSTEM_TEXT},          {3, ROLE_SYSTEM_TEXT},         {11, ROLE_SYSTEM_TEXT},
    {12, ROLE_SYSTEM_TEXT},         {13, ROLE_SYSTEM_TEXT},        {16, ROLE_SYSTEM_TEXT},
    {17, ROLE_SYSTEM_TEXT},         {5, ROLE_SYSTEM_PUSHBUTTON},   {6, ROLE_SYSTEM_CHECKBUTTON},
    {7, ROLE_SYSTEM_RADIOBUTTON},   {8, ROLE_SYSTEM_LIST},         {9, ROLE_SYSTEM_LIST},
    {10, ROLE_SYSTEM_COMBOBOX},     {14, ROLE_SYSTEM_PROGRESSBAR}, {15, ROLE_SYSTEM_SLIDER},
    {18, ROLE_SYSTEM_SCROLLBAR},    {26, ROLE_SYSTEM_LINK},        {28, ROLE_SYSTEM_MENUBAR},
    {29, ROLE_SYSTEM_MENUPOPUP},    {30, ROLE_SYSTEM_BUTTONDROPDOWN}, {31, ROLE_SYSTEM_PANE},
    {32, ROLE_SYSTEM_PANE},         {33, ROLE_SYSTEM_TOOLTIP},
};

struct named_role {
  const char16_t* role;
  LONG code;
  bool both;  // the legacy provider knows it too
};
// A row with `both` false is skipped for the legacy provider, so there an element with role
// "window" is judged by its popup state, tag and text instead.
constexpr named_role role_by_attribute[] = {
    {u"option", ROLE_SYSTEM_LISTITEM, true},        {u"statusbar", ROLE_SYSTEM_STATUSBAR, true},
    {u"toolbar", ROLE_SYSTEM_TOOLBAR, true},        {u"panel", ROLE_SYSTEM_PANE, true},
    {u"group", ROLE_SYSTEM_GROUPING, true},         {u"menu-item", ROLE_SYSTEM_MENUITEM, true},
    {u"dialog", ROLE_SYSTEM_DIALOG, true},          {u"page-tab", ROLE_SYSTEM_PAGETAB, true},
    {u"page-tab-list", ROLE_SYSTEM_PAGETABLIST, true}, {u"window-caption", ROLE_SYSTEM_TITLEBAR, false},
    {u"window", ROLE_SYSTEM_WINDOW, false},
};

// Looks at the direct parent only, so an li wrapped in another element inside the menu control
// does not count.
bool parent_is_menu_control(html::element* e) {
  html::element* p = e->parent();
  return p && p->get_control_kind() == role_menu_control;
}

// Step 5 of the tables, by tag; 0 for a tag without a row.
LONG role_by_tag(html::element* e, accessible_tables which) {
  bool msaa = which == accessible_tables::msaa;
  html::element* p = e->parent();
  switch (e->tag_id()) {
    case html::tag::id_ul:
    case html::tag::id_ol:
    case html::tag::id_dl: return ROLE_SYSTEM_LIST;
    case html::tag::id_menu: return ROLE_SYSTEM_MENUPOPUP;
    // An li under a menu control was already answered in accessible_role; this covers the menu
    // tag, which need not be such a control.
    case html::tag::id_li: return p && p->tag_id() == html::tag::id_menu ? ROLE_SYSTEM_MENUITEM : ROLE_SYSTEM_LISTITEM;
    case html::tag::id_dd:
    case html::tag::id_dt: return ROLE_SYSTEM_LISTITEM;
    case html::tag::id_img: return ROLE_SYSTEM_GRAPHIC;
    // An html element with a parent sits inside another document's tree and is a pane; only the
    // topmost one is the client area. The legacy variant gets 0 and falls through to the text
    // test.
    case html::tag::id_html: return msaa ? (p ? ROLE_SYSTEM_PANE : ROLE_SYSTEM_CLIENT) : 0;
    case html::tag::id_body: return msaa ? ROLE_SYSTEM_PANE : 0;
    case html::tag::id_table:
    case html::tag::id_fieldset:
    case html::tag::id_iframe: return ROLE_SYSTEM_PANE;
    case html::tag::id_td:
    case html::tag::id_th: return ROLE_SYSTEM_CELL;
    case html::tag::id_tbody:
    case html::tag::id_thead:
    case html::tag::id_tfoot: return ROLE_SYSTEM_TABLE;
    case html::tag::id_tr: return ROLE_SYSTEM_ROW;
    case html::tag::id_option:
      // The nearest list or tree decides: an option in a list (8) that itself lies in a tree view
      // (41) finds 8 first and stays a list item.
      return msaa && nearest_control_type(e) == role_tree_view ? ROLE_SYSTEM_OUTLINEITEM : ROLE_SYSTEM_LISTITEM;
    case html::tag::id_popup: return ROLE_SYSTEM_DIALOG;
    default: return 0;
  }
}

// The state rows shared by both tables, "link" to "collapsed".
LONG states_of_flags(uint64_t flags, accessible_tables which) {
  // Built on each call because the "checked" row depends on the variant. Checked alone gives 0x10
  // (CHECKED) for MSAA and 0x12 (CHECKED | SELECTED) for the legacy provider.
  struct row {
    uint64_t flag;
    LONG states;
  } rows[] = {
      {html::state::link, STATE_SYSTEM_LINKED},
      {html::state::active, STATE_SYSTEM_PRESSED},
      {html::state::focus, STATE_SYSTEM_FOCUSED},
      {html::state::visited, STATE_SYSTEM_TRAVERSED},
      {html::state::current, STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED},
      {html::state::checked,
       which == accessible_tables::msaa ? STATE_SYSTEM_CHECKED : STATE_SYSTEM_CHECKED | STATE_SYSTEM_SELECTED},
      {html::state::readonly, STATE_SYSTEM_READONLY},
      {html::state::expanded, STATE_SYSTEM_EXPANDED},
      {html::state::collapsed, STATE_SYSTEM_COLLAPSED},
  };
  LONG out = 0;
  // Rows add up rather than exclude each other, so several flags may set the same bit: both
  // "focus" and "current" give FOCUSED.
  for (const row& r : rows)
    if (flags & r.flag) out |= r.states;
  return out;
}

}  // namespace

HWND hosted_child_window(html::view* v, html::element* e) {
  html::popup* p = v ? v->find_popup(e) : nullptr;
  return p && p->is_child_window() ? p->get_hwnd() : nullptr;
}

// The search begins at the element itself, so a list answers with its own kind; a null element
// gives 0.
int nearest_control_type(html::element* e) {
  for (; e; e = e->parent()) {
    int kind = e->get_control_kind();
    if (kind == 8 || kind == 9 || kind == role_tree_view) return kind;
  }
  return 0;
}

// The first test that matches wins, so the order of the steps is the precedence: an element with
// both an href and role "toolbar" is a link, and a control kind with a row beats both.
LONG accessible_role(html::view* v, html::element* e, accessible_tables which) {
  bool msaa = which == accessible_tables::msaa;
  if (msaa && hosted_child_window(v, e)) return ROLE_SYSTEM_WINDOW;
  // The role comes from the styled kind, whereas parent_is_menu_control and nearest_control_type
  // ask for the plain one.
  int kind = e->get_control_kind_styled(v);
  if (msaa && kind == role_tree_view) return ROLE_SYSTEM_OUTLINE;
  for (const code_role& r : role_by_control)
    if (r.code == kind) return r.role;
  if (e->attributes.has(html::attribute::id_href)) return ROLE_SYSTEM_LINK;
  // Must stay ahead of role_by_tag, which would call this li a list item unless its parent has the
  // menu tag.
  if (e->tag_id() == html::tag::id_li && parent_is_menu_control(e)) return ROLE_SYSTEM_MENUITEM;
  tool::ustring role;
  // A role value that no row names is ignored, and the later steps decide.
  if (e->attributes.try_get(html::attribute::id_role, role))
    for (const named_role& r : role_by_attribute)
      if ((msaa || r.both) && role == r.role) return r.code;
  if (e->has_state(html::state::popup)) return ROLE_SYSTEM_MENUPOPUP;
  // 0 can stand for "no row" because the ROLE_SYSTEM values start at 1.
  if (LONG by_tag = role_by_tag(e, which)) return by_tag;
  if (e->accessible_is_text(v)) return ROLE_SYSTEM_STATICTEXT;
  return msaa ? ROLE_SYSTEM_GROUPING : ROLE_SYSTEM_PANE;
}

LONG accessible_state(html::view* v, html::element* e, accessible_tables which) {
  bool msaa = which == accessible_tables::msaa;
  // A local copy, so what get_accessible_states changes for the MSAA answer does not land in the
  // element's own state field.
  uint64_t flags = e->state;
  if (msaa) e->get_accessible_states(v, flags);
  LONG out = states_of_flags(flags, which);
  if (e->is_disabled()) out |= STATE_SYSTEM_UNAVAILABLE;
  if (e->is_focusable(v)) out |= STATE_SYSTEM_FOCUSABLE;
  if (!e->is_visible_up_to(v)) out |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
  // The legacy variant ends here; the popup and live region bits below are reported by the MSAA
  // objects only.
  if (!msaa) return out;
  if (e->get_control_kind() == role_drop_down) out |= STATE_SYSTEM_HASPOPUP;
  int live = e->get_aria_live();
  if (live == html::element::live_polite) out |= STATE_SYSTEM_ALERT_MEDIUM;
  if (live == html::element::live_assertive) out |= STATE_SYSTEM_ALERT_HIGH;
  return out;
}

}  // namespace mswin
