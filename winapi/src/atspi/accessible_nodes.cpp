// The bridge's ATK objects: one GObject type over the three kinds of node. Roles and states
// come from the MSAA answers; texts are kept in the node, as ATK hands out its strings without
// a reference; children are read once and read again when their number changes.
#include "atspi/accessible_nodes.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::atspi {

namespace {

// Answers ATK's questions about a tree of nodes, with each answer computed when asked. Calls enter
// through the function slots filled by node_class_init and the three interface initialisers,
// data_of leads from the ATK object to its node_data, and the kind then picks the source: fixed
// values, window functions or the IAccessible. The tree grows downwards on demand through
// read_children. A node owns one reference to each listed child and one to its IAccessible, both
// given back in node_finalize, while the parent pointer is borrowed. Nothing here locks the node
// data, so calls must stay on one thread.
enum class node_kind { application, frame, object };

struct node_data {
  node_kind kind = node_kind::object;
  IAccessible* object = nullptr;
  HWND hwnd = nullptr;
  AtkObject* parent = nullptr;  // parents outlive the children they keep
  std::vector<AtkObject*> children;
  // The count get_accChildCount gave at the last read, or -1 before the first. It can exceed
  // children.size(), because children without an IAccessible of their own get no node.
  LONG children_read = -1;
  std::string name, description, text;
};

// The AtkObject must stay the first member: GObject allocates the whole struct, and the code casts
// freely between the two pointer types.
struct velko_atk_object {
  AtkObject atk;
  node_data* data;
};

struct velko_atk_object_class {
  AtkObjectClass atk_class;
};

// Set by node_class_init and needed by node_finalize to chain up to AtkObject's own cleanup.
gpointer parent_class = nullptr;

node_data* data_of(AtkObject* o) { return reinterpret_cast<velko_atk_object*>(o)->data; }

VARIANT self_id() {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

// A text query of the object about itself; empty when it has none.
std::string query_text(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*query)(VARIANT, BSTR*)) {
  BSTR s = nullptr;
  HRESULT hr = object ? (object->*query)(self_id(), &s) : E_POINTER;
  // Only S_OK counts, as MSAA answers S_FALSE when there is no such text. SysStringLen takes the
  // length from the BSTR itself, and freeing a null one is harmless.
  std::string out = hr == S_OK && s ? to_utf8(std::u16string_view(s, SysStringLen(s))) : std::string();
  SysFreeString(s);
  return out;
}

// MSAA may also give a role as a string. That, a failure and a missing object all become 0, which
// has no row in atk_role_of and so ends as ATK_ROLE_UNKNOWN.
LONG msaa_role(node_data* d) {
  VARIANT role;
  VariantInit(&role);
  if (!d->object || FAILED(d->object->get_accRole(self_id(), &role)) || role.vt != VT_I4) return 0;
  return role.lVal;
}

AtkRole atk_role_of(LONG role) {
  struct row {
    LONG msaa;
    AtkRole atk;
  } rows[] = {
      {ROLE_SYSTEM_CLIENT, ATK_ROLE_DOCUMENT_FRAME}, {ROLE_SYSTEM_PANE, ATK_ROLE_PANEL},
      {ROLE_SYSTEM_GROUPING, ATK_ROLE_PANEL},        {ROLE_SYSTEM_TEXT, ATK_ROLE_ENTRY},
      {ROLE_SYSTEM_PUSHBUTTON, ATK_ROLE_PUSH_BUTTON}, {ROLE_SYSTEM_CHECKBUTTON, ATK_ROLE_CHECK_BOX},
      {ROLE_SYSTEM_RADIOBUTTON, ATK_ROLE_RADIO_BUTTON}, {ROLE_SYSTEM_LIST, ATK_ROLE_LIST},
      {ROLE_SYSTEM_LISTITEM, ATK_ROLE_LIST_ITEM},    {ROLE_SYSTEM_LINK, ATK_ROLE_LINK},
      {ROLE_SYSTEM_STATICTEXT, ATK_ROLE_STATIC},     {ROLE_SYSTEM_TABLE, ATK_ROLE_TABLE},
      {ROLE_SYSTEM_ROW, ATK_ROLE_TABLE_ROW},         {ROLE_SYSTEM_CELL, ATK_ROLE_TABLE_CELL},
      {ROLE_SYSTEM_COMBOBOX, ATK_ROLE_COMBO_BOX},    {ROLE_SYSTEM_MENUBAR, ATK_ROLE_MENU_BAR},
      {ROLE_SYSTEM_MENUPOPUP, ATK_ROLE_MENU},        {ROLE_SYSTEM_MENUITEM, ATK_ROLE_MENU_ITEM},
      {ROLE_SYSTEM_DIALOG, ATK_ROLE_DIALOG},         {ROLE_SYSTEM_GRAPHIC, ATK_ROLE_IMAGE},
      {ROLE_SYSTEM_WINDOW, ATK_ROLE_FRAME},          {ROLE_SYSTEM_PROGRESSBAR, ATK_ROLE_PROGRESS_BAR},
      {ROLE_SYSTEM_SLIDER, ATK_ROLE_SLIDER},         {ROLE_SYSTEM_SCROLLBAR, ATK_ROLE_SCROLL_BAR},
      {ROLE_SYSTEM_TOOLTIP, ATK_ROLE_TOOL_TIP},      {ROLE_SYSTEM_STATUSBAR, ATK_ROLE_STATUSBAR},
      {ROLE_SYSTEM_TOOLBAR, ATK_ROLE_TOOL_BAR},      {ROLE_SYSTEM_PAGETAB, ATK_ROLE_PAGE_TAB},
      {ROLE_SYSTEM_PAGETABLIST, ATK_ROLE_PAGE_TAB_LIST}, {ROLE_SYSTEM_OUTLINE, ATK_ROLE_TREE},
      {ROLE_SYSTEM_OUTLINEITEM, ATK_ROLE_TREE_ITEM}, {ROLE_SYSTEM_TITLEBAR, ATK_ROLE_LABEL},
      {ROLE_SYSTEM_BUTTONDROPDOWN, ATK_ROLE_PUSH_BUTTON},
  };
  for (const row& r : rows)
    if (r.msaa == role) return r.atk;
  return ATK_ROLE_UNKNOWN;
}

// The visible top-level windows, topmost first.
std::vector<HWND> shown_windows() {
  std::vector<HWND> tops;
  {
    // The lock covers just the copying of the list. Visibility is asked after its release, so a
    // window may already be gone by then; IsWindowVisible answers false for it.
    user::window_guard guard(user::window_lock());
    tops = user::top_level_windows();
  }
  std::erase_if(tops, [](HWND w) { return !IsWindowVisible(w); });
  return tops;
}

AtkObject* make_node(node_data* d) {
  auto* o = static_cast<AtkObject*>(g_object_new(node_type(), nullptr));
  // GObject hands out zeroed memory, so data is null until this line. It is set before
  // atk_object_initialize so that whatever runs from there on finds a complete node. The caller
  // receives the one reference.
  reinterpret_cast<velko_atk_object*>(o)->data = d;
  atk_object_initialize(o, nullptr);
  return o;
}

void drop_children(node_data* d) {
  // Entries are null where read_application_frames has moved a frame over to its new list.
  for (AtkObject* c : d->children)
    if (c) g_object_unref(c);
  d->children.clear();
}

// The frames of the application: made for windows that showed, dropped for those that went;
// with `announce`, clients hear of each change.
void read_application_frames(node_data* app, bool announce = false) {
  std::vector<HWND> tops = shown_windows();
  std::vector<AtkObject*> kept;
  for (HWND w : tops) {
    AtkObject* found = nullptr;
    // Swapping moves the frame, with its reference, out of the old list and leaves null there.
    // With old frames A, B and windows B, C, the old list becomes A, null and the new one B, C: A
    // is what went, C is made new.
    for (AtkObject*& f : app->children)
      if (f && data_of(f)->hwnd == w) std::swap(found, f);
    if (!found) {
      auto* d = new node_data;
      d->kind = node_kind::frame;
      d->hwnd = w;
      d->parent = application_object();
      // When no object comes back, the frame is still listed but read_children gives it no child.
      AccessibleObjectFromWindow(w, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&d->object));
      found = make_node(d);
    }
    kept.push_back(found);
  }
  AtkObject* self = application_object();
  // Must run before drop_children, since that may free the very objects the signal passes. The
  // index is the frame's place in the old list.
  for (size_t i = 0; announce && i < app->children.size(); ++i)
    if (app->children[i]) g_signal_emit_by_name(self, "children-changed::remove", guint(i), app->children[i]);
  drop_children(app);
  app->children = std::move(kept);
  for (size_t i = 0; announce && i < app->children.size(); ++i)
    if (data_of(app->children[i])->children_read < 0)
      g_signal_emit_by_name(self, "children-changed::add", guint(i), app->children[i]);
}

void read_children(AtkObject* self, node_data* d) {
  if (d->kind == node_kind::application) return read_application_frames(d);
  if (d->kind == node_kind::frame) {
    if (d->children.empty() && d->object) {
      // make_accessible_object takes over a reference and the frame keeps its own, so the shared
      // object needs a second one.
      d->object->AddRef();
      d->children.push_back(make_accessible_object(d->object, self));
    }
    return;
  }
  LONG count = 0;
  if (!d->object || FAILED(d->object->get_accChildCount(&count))) count = 0;
  // Starting at -1 lets even a count of 0 pass the first time. A child replaced while the number
  // stays the same is not noticed here.
  if (count == d->children_read) return;
  drop_children(d);
  d->children_read = count;
  // MSAA numbers children from 1. If three are counted and the second has no object of its own,
  // two nodes are made while children_read stays 3, so the next comparison still matches.
  for (LONG i = 1; i <= count; ++i) {
    VARIANT id;
    id.vt = VT_I4;
    id.lVal = i;
    IDispatch* child = nullptr;
    IAccessible* accessible = nullptr;
    if (d->object->get_accChild(id, &child) == S_OK && child) {
      child->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&accessible));
      // QueryInterface added its own reference, which the new node takes over; the IDispatch one
      // ends here.
      child->Release();
    }
    if (accessible) d->children.push_back(make_accessible_object(accessible, self));
  }
}

const gchar* node_name(AtkObject* o) {
  node_data* d = data_of(o);
  if (d->kind == node_kind::application) {
    d->name = "velko";
  } else if (d->kind == node_kind::frame) {
    WCHAR title[256] = {};
    // Titles are cut at 255 characters plus the terminator; a failed call gives 0 and so an empty
    // name. The pointer returned below holds until the name is asked for again.
    int n = GetWindowTextW(d->hwnd, title, 256);
    d->name = to_utf8(std::u16string_view(title, n > 0 ? size_t(n) : 0));
  } else {
    d->name = query_text(d->object, &IAccessible::get_accName);
  }
  return d->name.c_str();
}

const gchar* node_description(AtkObject* o) {
  node_data* d = data_of(o);
  d->description = d->kind == node_kind::object ? query_text(d->object, &IAccessible::get_accDescription) : std::string();
  return d->description.c_str();
}

AtkObject* node_parent(AtkObject* o) { return data_of(o)->parent; }

gint node_n_children(AtkObject* o) {
  node_data* d = data_of(o);
  read_children(o, d);
  return gint(d->children.size());
}

AtkObject* node_ref_child(AtkObject* o, gint i) {
  node_data* d = data_of(o);
  // An object is read here only if it never was, so a client that asks for the count and then
  // walks the indexes keeps meeting the same list. node_n_children is what picks up changes.
  if (d->children_read < 0 || d->kind != node_kind::object) read_children(o, d);
  if (i < 0 || size_t(i) >= d->children.size()) return nullptr;
  // The caller gets a reference of its own, so the child survives a later drop_children.
  return static_cast<AtkObject*>(g_object_ref(d->children[size_t(i)]));
}

// Searches the parent's list as it stands, without reading it anew. A node made below a parent but
// never put in its list, as announce_focus does, gets -1.
gint node_index_in_parent(AtkObject* o) {
  AtkObject* p = data_of(o)->parent;
  if (!p) return -1;
  const std::vector<AtkObject*>& siblings = data_of(p)->children;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == o) return gint(i);
  return -1;
}

AtkRole node_role(AtkObject* o) {
  node_data* d = data_of(o);
  if (d->kind == node_kind::application) return ATK_ROLE_APPLICATION;
  if (d->kind == node_kind::frame) return ATK_ROLE_FRAME;
  return atk_role_of(msaa_role(d));
}

AtkStateSet* node_state_set(AtkObject* o) {
  node_data* d = data_of(o);
  AtkStateSet* set = atk_state_set_new();
  VARIANT state;
  VariantInit(&state);
  // A failed query, a frame and the application all give 0. As MSAA flags the negative cases,
  // invisible and unavailable, 0 reads below as visible and enabled.
  LONG s = d->kind == node_kind::object && d->object && d->object->get_accState(self_id(), &state) == S_OK && state.vt == VT_I4
               ? state.lVal
               : 0;
  if (d->kind == node_kind::frame && GetForegroundWindow() == d->hwnd) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
  if (!(s & STATE_SYSTEM_INVISIBLE)) {
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    atk_state_set_add_state(set, ATK_STATE_SHOWING);
  }
  if (!(s & STATE_SYSTEM_UNAVAILABLE)) {
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  }
  struct row {
    LONG msaa;
    AtkStateType atk;
  } rows[] = {
      {STATE_SYSTEM_FOCUSABLE, ATK_STATE_FOCUSABLE}, {STATE_SYSTEM_FOCUSED, ATK_STATE_FOCUSED},
      {STATE_SYSTEM_CHECKED, ATK_STATE_CHECKED},     {STATE_SYSTEM_SELECTED, ATK_STATE_SELECTED},
      {STATE_SYSTEM_READONLY, ATK_STATE_READ_ONLY},  {STATE_SYSTEM_EXPANDED, ATK_STATE_EXPANDED},
      {STATE_SYSTEM_COLLAPSED, ATK_STATE_EXPANDABLE}, {STATE_SYSTEM_PRESSED, ATK_STATE_PRESSED},
      {STATE_SYSTEM_LINKED, ATK_STATE_FOCUSABLE},    {STATE_SYSTEM_TRAVERSED, ATK_STATE_VISITED},
  };
  // Two MSAA bits may lead to the same ATK state, as focusable and linked do; adding it twice
  // changes nothing in the set.
  for (const row& r : rows)
    if (s & r.msaa) atk_state_set_add_state(set, r.atk);
  return set;
}

void node_finalize(GObject* g) {
  auto* o = reinterpret_cast<AtkObject*>(g);
  node_data* d = data_of(o);
  // Data is null if the object dies before make_node has stored it.
  if (d) {
    drop_children(d);
    if (d->object) d->object->Release();
    delete d;
  }
  // Must come last: the parent's finalize ends the GObject part that the lines above still read
  // through.
  G_OBJECT_CLASS(parent_class)->finalize(g);
}

// GObject runs this once, when the class is first needed rather than at registration.
void node_class_init(gpointer klass, gpointer) {
  parent_class = g_type_class_peek_parent(klass);
  auto* atk = static_cast<AtkObjectClass*>(klass);
  atk->get_name = node_name;
  atk->get_description = node_description;
  atk->get_parent = node_parent;
  atk->get_n_children = node_n_children;
  atk->ref_child = node_ref_child;
  atk->get_index_in_parent = node_index_in_parent;
  atk->get_role = node_role;
  atk->ref_state_set = node_state_set;
  G_OBJECT_CLASS(klass)->finalize = node_finalize;
}

// ---- The component, action and text faces ----

void component_extents(AtkComponent* c, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  node_data* d = data_of(reinterpret_cast<AtkObject*>(c));
  LONG left = 0, top = 0, w = 0, h = 0;
  RECT frame{};
  if (d->kind == node_kind::frame) {
    GetWindowRect(d->hwnd, &frame);
    left = frame.left, top = frame.top, w = frame.right - frame.left, h = frame.bottom - frame.top;
  } else if (d->object) {
    d->object->accLocation(&left, &top, &w, &h, self_id());
  }
  // MSAA locations are screen coordinates. For window ones, the walk climbs to the enclosing frame
  // and subtracts its corner: an object at 150 in a window at 100 gets 50, and a frame itself gets
  // 0. Without a frame above, the screen values stay.
  if (coords == ATK_XY_WINDOW) {
    AtkObject* up = reinterpret_cast<AtkObject*>(c);
    while (up && data_of(up)->kind == node_kind::object) up = data_of(up)->parent;
    if (up && data_of(up)->kind == node_kind::frame && GetWindowRect(data_of(up)->hwnd, &frame))
      left -= frame.left, top -= frame.top;
  }
  if (x) *x = left;
  if (y) *y = top;
  if (width) *width = w;
  if (height) *height = h;
}

void component_init(gpointer face, gpointer) { static_cast<AtkComponentIface*>(face)->get_extents = component_extents; }

// Every node carries the action interface because there is a single GObject type, so the role
// decides whether it reports an action.
bool actionable(AtkObject* o) {
  AtkRole r = node_role(o);
  return r == ATK_ROLE_PUSH_BUTTON || r == ATK_ROLE_CHECK_BOX || r == ATK_ROLE_RADIO_BUTTON || r == ATK_ROLE_LINK;
}

gint action_count(AtkAction* a) { return actionable(reinterpret_cast<AtkObject*>(a)) ? 1 : 0; }

gboolean action_do(AtkAction* a, gint i) {
  node_data* d = data_of(reinterpret_cast<AtkObject*>(a));
  return i == 0 && d->object && d->object->accDoDefaultAction(self_id()) == S_OK;
}

const gchar* action_name(AtkAction*, gint i) { return i == 0 ? "click" : nullptr; }

void action_init(gpointer face, gpointer) {
  auto* f = static_cast<AtkActionIface*>(face);
  f->get_n_actions = action_count;
  f->do_action = action_do;
  f->get_name = action_name;
}

// The text of an entry is its value (a password reads as its mask), of anything else its name.
const std::string& text_read(AtkText* t) {
  auto* o = reinterpret_cast<AtkObject*>(t);
  node_data* d = data_of(o);
  // The reference returned points into the node and is overwritten by the next read.
  d->text = node_role(o) == ATK_ROLE_ENTRY ? query_text(d->object, &IAccessible::get_accValue) : std::string(node_name(o));
  return d->text;
}

gchar* text_get(AtkText* t, gint start, gint end) {
  std::u16string all = to_utf16(text_read(t));
  // Clamping keeps substr from throwing on a start past the end. A negative end means up to the
  // end. In "hello", 1 to 3 gives "el", while 4 to 2 gives an empty string. The caller frees the
  // copy.
  size_t from = std::min(size_t(std::max(start, 0)), all.size());
  size_t to = end < 0 ? all.size() : std::min(size_t(end), all.size());
  return g_strdup(to_utf8(std::u16string_view(all).substr(from, to > from ? to - from : 0)).c_str());
}

gint text_count(AtkText* t) { return gint(to_utf16(text_read(t)).size()); }

void text_init(gpointer face, gpointer) {
  auto* f = static_cast<AtkTextIface*>(face);
  f->get_text = text_get;
  f->get_character_count = text_count;
}

}  // namespace

GType node_type() {
  static GType type = [] {
    GTypeInfo info{};
    info.class_size = sizeof(velko_atk_object_class);
    info.class_init = node_class_init;
    info.instance_size = sizeof(velko_atk_object);
    GType t = g_type_register_static(atk_object_get_type(), "VelkoAccessible", &info, GTypeFlags(0));
    GInterfaceInfo component{component_init, nullptr, nullptr}, action{action_init, nullptr, nullptr},
        text{text_init, nullptr, nullptr};
    // The interfaces are added within the same one-time initialiser, so make_node, which gets the
    // type from here, cannot create an instance lacking them.
    g_type_add_interface_static(t, atk_component_get_type(), &component);
    g_type_add_interface_static(t, atk_action_get_type(), &action);
    g_type_add_interface_static(t, atk_text_get_type(), &text);
    return t;
  }();
  return type;
}

AtkObject* application_object() {
  // Lives as long as the process. The frames must not be read inside this initialiser:
  // read_application_frames calls application_object itself and would enter the unfinished static
  // again.
  static AtkObject* app = [] {
    auto* d = new node_data;
    d->kind = node_kind::application;
    return make_node(d);
  }();
  return app;
}

// Does not add the node to the parent's children; a caller that wants it listed does so, and
// otherwise holds the reference itself. node_finalize releases the accessible object.
AtkObject* make_accessible_object(IAccessible* object, AtkObject* parent) {
  auto* d = new node_data;
  d->object = object;
  d->parent = parent;
  return make_node(d);
}

void frames_changed() { read_application_frames(data_of(application_object()), true); }

AtkObject* frame_of(HWND hwnd) {
  node_data* app = data_of(application_object());
  // Read only when the list is empty, and without signals. A window shown later is found once
  // frames_changed or a query of the application's children has read the list again.
  if (app->children.empty()) read_application_frames(app);
  for (AtkObject* f : app->children)
    if (data_of(f)->hwnd == hwnd) return f;
  return nullptr;
}

}  // namespace winapi::atspi
