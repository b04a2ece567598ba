// The event-name table, its indexes by name (ignoring case) and by group and code (built once,
// read by every thread) and the event-name grammar.
#include "html/view/event_names.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "html/view/event.h"
#include "html/view/event_behavior.h"
#include "tool/containers/hash_table.h"
#include "tool/text/ustring_ignore_case.h"

namespace html {

namespace {

// In this order: the first row of a group and code names the record.
const event_def event_table[] = {
    {u"mousemove", u"mouse-move", event_group::mouse, 0x2, -1},
    {u"mouseenter", u"mouse-enter", event_group::mouse, 0x0, -1},
    {u"mouseleave", u"mouse-leave", event_group::mouse, 0x1, -1},
    {u"mouseout", u"mouse-out", event_group::mouse, 0xFC, -1},
    {u"mouseover", u"mouse-over", event_group::mouse, 0xFD, -1},
    {u"mouseidle", u"mouse-idle", event_group::mouse, 0x8, -1},
    {u"mousetick", u"mouse-tick", event_group::mouse, 0x7, -1},
    {u"mousedown", u"mouse-down", event_group::mouse, 0x4, -1},
    {u"mouseup", u"mouse-up", event_group::mouse, 0x3, -1},
    {u"wheel", u"wheel", event_group::mouse, 0x6, -1},
    {u"mousewheel", u"mouse-wheel", event_group::mouse, 0x6, -1},
    {u"mousedragrequest", u"mouse-drag-request", event_group::mouse, 0xFE, -1},
    {u"mousehittest", u"mouse-hit-test", event_group::mouse, 0xFFE, -1},
    {u"dblclick", u"dbl-click", event_group::mouse, 0x5, -1},
    {u"doubleclick", u"double-click", event_group::mouse, 0x5, -1},
    {u"tripleclick", u"triple-click", event_group::mouse, 0xF, -1},
    {u"click", u"click", event_group::behavior, 0x0, -1},
    {u"click", u"click", event_group::behavior, 0x80, -1},
    {u"click", u"click", event_group::behavior, 0xB, -1},
    {u"click", u"click", event_group::mouse, 0xFF, -1},
    {u"navigate", u"navigate", event_group::behavior, 0x7F, -1},
    {u"change", u"input", event_group::behavior, 0x2, -1},
    {u"press", u"press", event_group::behavior, 0x1, -1},
    {u"changing", u"changing", event_group::behavior, 0x3, -1},
    {u"submit", u"submit", event_group::behavior, 0x96, -1},
    {u"reset", u"reset", event_group::behavior, 0x97, -1},
    {u"expand", u"expand", event_group::behavior, 0x91, -1},
    {u"collapse", u"collapse", event_group::behavior, 0x90, -1},
    {u"statechange", u"state-change", event_group::behavior, 0x5, -1},
    {u"sizechange", u"size-change", event_group::behavior, 0x21, -1},
    {u"visualstatechange", u"visibility-state-change", event_group::behavior, 0x11, -1},
    {u"currentstatechange", u"current-state-change", event_group::behavior, 0x1D, -1},
    {u"disabledstatechange", u"disabled-state-change", event_group::behavior, 0x12, -1},
    {u"readonlystatechange", u"readonly-state-change", event_group::behavior, 0x1B, -1},
    {u"contextmenu", u"context-menu", event_group::behavior, 0x10, -1},
    {u"contextmenusetup", u"context-menu-setup", event_group::behavior, 0xF, -1},
    {u"animationend", u"animation-end", event_group::behavior, 0xA0, 0},
    {u"animationstart", u"animation-start", event_group::behavior, 0xA0, 1},
    {u"animationloop", u"animation-loop", event_group::behavior, 0xA0, 2},
    {u"transitionend", u"transition-end", event_group::behavior, 0xA1, 0},
    {u"transitionstart", u"transition-start", event_group::behavior, 0xA1, 1},
    {u"mediachange", u"media-change", event_group::behavior, 0x18, -1},
    {u"contentchange", u"content-change", event_group::behavior, 0x15, -1},
    {u"inputlangchange", u"input-lang-change", event_group::behavior, 0x19, -1},
    {u"pastehtml", u"paste-html", event_group::behavior, 0x8F, -1},
    {u"pastetext", u"paste-text", event_group::behavior, 0x8E, -1},
    {u"pasteimage", u"paste-image", event_group::behavior, 0x8D, -1},
    {u"popuprequest", u"popup-request", event_group::behavior, 0x7, -1},
    {u"popupready", u"popup-ready", event_group::behavior, 0x8, -1},
    {u"popupdismissed", u"popup-dismissed", event_group::behavior, 0x9, -1},
    {u"popupdismissing", u"popup-dismissing", event_group::behavior, 0x13, -1},
    {u"tooltiprequest", u"tooltip-request", event_group::behavior, 0x9F, -1},
    {u"focusin", u"focus-in", event_group::focus, 0x1, -1},
    {u"focusout", u"focus-out", event_group::focus, 0x0, -1},
    {u"focus", u"focus", event_group::focus, 0x2, -1},
    {u"blur", u"blur", event_group::focus, 0x3, -1},
    {u"keydown", u"key-down", event_group::key, 0x0, -1},
    {u"keyup", u"key-up", event_group::key, 0x1, -1},
    {u"keypress", u"key-char", event_group::key, 0x2, -1},
    {u"compositionstart", u"composition-start", event_group::key, 0x5, -1},
    {u"compositionend", u"composition-end", event_group::key, 0x4, -1},
    {u"compositionupdate", u"composition-update", event_group::key, 0x3, -1},
    {u"scroll", u"scroll", event_group::scroll, 0xD, -1},
    {u"scrollanimationstart", u"scroll-animation-start", event_group::scroll, 0xB, -1},
    {u"scrollanimationend", u"scroll-animation-end", event_group::scroll, 0xC, -1},
    {u"scrollstepplus", u"scroll-step-plus", event_group::scroll, 0x2, -1},
    {u"scrollstepminus", u"scroll-step-minus", event_group::scroll, 0x3, -1},
    {u"scrollpageplus", u"scroll-page-plus", event_group::scroll, 0x4, -1},
    {u"scrollpageminus", u"scroll-page-minus", event_group::scroll, 0x5, -1},
    {u"scrollsliderpress", u"scroll-slider-press", event_group::scroll, 0xA, -1},
    {u"scrollsliderrelease", u"scroll-slider-release", event_group::scroll, 0x7, -1},
    {u"newdocument", u"document-created", event_group::behavior, 0xC0, -1},
    {u"close", u"document-close", event_group::behavior, 0xC2, -1},
    {u"unload", u"document-unload", event_group::behavior, 0xC2, -1},
    {u"beforeunload", u"document-before-unload", event_group::behavior, 0xC6, -1},
    {u"closerequest", u"document-close-request", event_group::behavior, 0xC1, -1},
    {u"ready", u"document-ready", event_group::behavior, 0xC3, -1},
    {u"DOMContentLoaded", u"", event_group::behavior, 0xC3, -1},
    {u"parsed", u"document-parsed", event_group::behavior, 0xC4, -1},
    {u"complete", u"document-complete", event_group::behavior, 0x98, -1},
    {u"load", u"image-load", event_group::behavior, 0x1E, -1},
    {u"error", u"image-error", event_group::behavior, 0x1F, -1},
    {u"paginationstart", u"pagination-start", event_group::behavior, 0xE0, -1},
    {u"paginationpage", u"pagination-page", event_group::behavior, 0xE1, -1},
    {u"paginationend", u"pagination-end", event_group::behavior, 0xE2, -1},
    {u"contentmodification", u"content-modification", event_group::behavior, 0x1A, -1},
    {u"contentrequired", u"content-required", event_group::behavior, 0xFE, -1},
    {u"drag", u"drag", event_group::exchange, 0x2, -1},
    {u"dragenter", u"drag-enter", event_group::exchange, 0x0, -1},
    {u"dragleave", u"drag-leave", event_group::exchange, 0x1, -1},
    {u"drop", u"drop", event_group::exchange, 0x3, -1},
    {u"dragcancel", u"drag-cancel", event_group::exchange, 0x6, -1},
    {u"dragaccept", u"drag-accept", event_group::exchange, 0x7, -1},
    {u"willacceptdrop", u"will-accept-drop", event_group::exchange, 0x7, -1},
    {u"historystatechange", u"history-state-change", event_group::behavior, 0x9D, -1},
    {u"gesturestart", u"gesture-start", event_group::gesture, 0x0, -1},
    {u"gestureend", u"gesture-end", event_group::gesture, 0x1, -1},
    {u"gesturepress", u"gesture-press", event_group::gesture, 0x2, -1},
    {u"gesturepinch", u"gesture-pinch", event_group::gesture, 0x5, -1},
    {u"gestureswipe", u"gesture-swipe", event_group::gesture, 0x4, -1},
    {u"gesturepan", u"gesture-pan", event_group::gesture, 0x3, -1},
    {u"start", u"", event_group::behavior, 0xD2, -1},
    {u"stop", u"", event_group::behavior, 0xD3, -1},
    {u"videostart", u"video-start", event_group::behavior, 0xD2, -1},
    {u"videostop", u"video-stop", event_group::behavior, 0xD3, -1},
    {u"videoready", u"video-ready", event_group::behavior, 0xD1, -1},
    {u"videocoordinate", u"video-coordinate", event_group::behavior, 0xD6, -1},
    {u"videoframeready", u"video-frame-ready", event_group::behavior, 0xD7, -1},
};

// The index keys and the names looked up both go through this one folding, so a change to it moves
// both sides together; folding only one of them would make names unfindable. "DOMContentLoaded" is
// stored and sought as "domcontentloaded". The folding runs on a copy, so the caller's characters
// stay as they were.
tool::ustring lower_event_name(tool::wchars name) {
  tool::ustring lowered(name);
  for (char16_t& c : lowered.target()) c = tool::ustring_ignore_case::lower(c);
  return lowered;
}

using event_name_index = tool::hash_table<tool::ustring, const event_def*>;

// Every row's name and second name; a name already present keeps its earlier row.
const event_name_index& name_index() {
  // Initialising a function's static is thread-safe in C++: threads that arrive during the first
  // call wait for the finished table. After that it is only read, which is why no lock is needed;
  // adding rows later would break this.
  static const event_name_index* index = [] {
    auto* built = new event_name_index(32);  // lives until exit
    auto enter = [built](const event_def& row, tool::wchars name) {
      // Rows such as "start" and "DOMContentLoaded" have an empty second name. Without this test
      // the empty string would become a key, and looking up an empty name would answer one of
      // those rows.
      if (name.empty()) return;
      tool::ustring key = lower_event_name(name);
      // The table holds four "click" rows. The first, behavior code 0x0, takes the key, so parsing
      // "click" never gives 0x80, 0xB or the mouse code 0xFF; those rows serve the search by code
      // instead. Moving rows in the table can therefore change what a name means.
      if (!built->exists(key)) (*built)(key) = &row;
    };
    // Both names of a row go in before the next row is read, so an earlier row's second name would
    // win over a later row's first name. The stored pointers stay valid because the table is a
    // static array.
    for (const event_def& row : event_table) {
      enter(row, row.name);
      enter(row, row.second_name);
    }
    return built;
  }();
  return *index;
}

// The rows ordered by group and code, rows of one group and code in table order: every event
// delivered to script asks for its row, so the look-up is a search rather than a scan.
const std::vector<const event_def*>& rows_by_code() {
  static const std::vector<const event_def*>* rows = [] {
    auto* sorted = new std::vector<const event_def*>;  // lives until exit
    for (const event_def& row : event_table) sorted->push_back(&row);
    // The sort has to be stable, since the first row of equal group and code names the record.
    // Behavior code 0xC2 has "close" before "unload" and mouse code 0x6 has "wheel" before
    // "mousewheel"; an unstable sort could swap either pair and change the reported name.
    std::stable_sort(sorted->begin(), sorted->end(), [](const event_def* a, const event_def* b) {
      return std::pair(a->group, a->code) < std::pair(b->group, b->code);
    });
    return sorted;
  }();
  return *rows;
}

// Either side can be a wildcard: -1 in the row or 0xFFFFFFFF from the caller. Past that test the
// fold only matters for 0xFFFFFFFE, which counts as 0. With code 0xA0, reason 1 matches
// "animationstart", while 0 and 0xFFFFFFFE both match "animationend".
bool reasons_match(int row_reason, uint32_t reason) {
  if (row_reason == -1 || reason == 0xFFFFFFFFu) return true;
  auto fold = [](uint32_t r) { return r >= 0xFFFFFFFEu ? 0u : r; };
  return fold(uint32_t(row_reason)) == fold(reason);
}

// "exec:" names run a command (code 1); "check:" and "query:" ask about it (code 0).
bool parse_command_name(tool::wchars name, parsed_event_name& out) {
  // The prefix has five characters, so a length above 4 admits a bare "exec:", which is still a
  // command, with an empty name. "exec:save" gives code 1 and the command "save".
  if (name.length > 4 && name.starts_with(tool::wchars(u"exec:"))) {
    out.code = 1;
    out.command = tool::ustring(name.sub(5));
  } else if (name.length >= 6 && (name.starts_with(tool::wchars(u"query:")) || name.starts_with(tool::wchars(u"check:")))) {
    // Both prefixes are six characters long, so one offset serves "query:" and "check:" alike; a
    // prefix of another length would need its own branch.
    out.code = 0;
    out.command = tool::ustring(name.sub(6));
  } else {
    // Nothing in out has been written at this point, so the caller can go on to fill it as a
    // custom event.
    return false;
  }
  out.group = event_group::command;
  return true;
}

// A binary search finds the first row of the group and code, then a short walk tests the reasons.
// For behavior code 0xA0 and reason 1 it lands on "animationend" (reason 0), rejects it and
// returns "animationstart". Reason 3 passes all three animation rows and gives null.
const event_def* find_row(int group, int code, uint32_t reason) {
  const std::vector<const event_def*>& rows = rows_by_code();
  auto at = std::lower_bound(rows.begin(), rows.end(), std::pair(group, code), [](const event_def* row, std::pair<int, int> key) {
    // This must order by group and then code exactly as the sort in rows_by_code does, or the
    // binary search can miss rows that are present.
    return std::pair(row->group, row->code) < key;
  });
  // The end test comes first because the search may stop past the last row, where nothing can be
  // dereferenced.
  for (; at != rows.end() && (*at)->group == group && (*at)->code == code; ++at)
    if (reasons_match((*at)->reason, reason)) return *at;
  return nullptr;
}

}  // namespace

const event_def* find_event_def(tool::wchars name) {
  const event_def* row = nullptr;
  // The look-up's own result is not used: row starts as null, and that null is the answer for an
  // absent name.
  name_index().find(lower_event_name(name), row);
  return row;
}

const event_def* event_def_for(int group, int code, uint32_t reason) {
  // One record is looked up many times on its way through the tree: keep the last answer.
  struct last_lookup {
    // No row has a negative code, so this starting state is already a true answer: group -1 and
    // code -1 give null.
    int group = -1, code = -1;
    uint32_t reason = 0;
    const event_def* row = nullptr;
  };
  // One copy per thread, so the cache needs no lock. Null answers are kept as well, which spares
  // repeated searches for records without a row. Nothing ever clears it, which holds only because
  // the rows do not change once built.
  thread_local last_lookup last;
  // The reason has to be part of the key: code 0xA0 with reason 0 and with reason 1 are different
  // rows.
  if (last.group == group && last.code == code && last.reason == reason) return last.row;
  last = {group, code, reason, find_row(group, code, reason)};
  return last.row;
}

// The steps run from the outside in: phase mark, namespace, then the table, the command prefixes
// and last the custom event. "~click.menu" sets sinking, splits into "click" and "menu", and takes
// behavior code 0 from the table.
parsed_event_name parse_event_name(tool::wchars text) {
  parsed_event_name out;
  // Only one mark is taken off; in "~~click" the second stays in the name, which then becomes a
  // custom event "~click".
  if (!text.empty() && (text[0] == u'~' || text[0] == u'^')) {
    out.sinking = true;
    text.prune(1);
  }
  tool::wchars name = text;
  // The split happens before the command prefixes are examined, so a dot ends a command name too:
  // "exec:save.doc" gives the command "save" and the namespace "doc".
  if (int64_t dot = text.index_of(u'.'); dot >= 0) {
    name = text.head(size_t(dot));
    out.name_space = tool::ustring(text.sub(size_t(dot) + 1));
  }
  // Text such as ".menu" or a lone "~" ends here with group and code still -1, yet keeps its
  // namespace and mark, so callers must allow for a negative code.
  if (name.empty()) return out;
  if (const event_def* row = find_event_def(name)) {
    out.group = row->group;
    out.code = row->code;
    out.reason = row->reason;
    // The name is kept as written, not as the table spells it: "Click" stays "Click" although it
    // finds the same row as "click".
    out.event_name = tool::ustring(name);
  } else if (!parse_command_name(name, out)) {
    out.group = event_group::behavior;
    // Names outside the table all share this one code, so event_name is what tells two custom
    // events apart.
    out.code = event_behavior::type_custom;
    out.event_name = tool::ustring(name);
  }
  return out;
}

tool::handle<event_behavior> make_behavior_event(element* target, tool::wchars name) {
  parsed_event_name parsed = parse_event_name(name);
  // The -1 of an empty name must not reach the record: ".menu" makes an event with code 0, an
  // empty behavior_name and the name "menu". The phase mark is removed by the parse and not
  // carried over.
  tool::handle<event_behavior> e(new event_behavior(target, parsed.code < 0 ? 0 : parsed.code));
  e->behavior_name = parsed.event_name;
  e->name = parsed.name_space;
  return e;
}

}  // namespace html
