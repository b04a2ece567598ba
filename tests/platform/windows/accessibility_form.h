// The form page of the accessibility tests (labels, edits, a password, a text area, a button,
// a three-state check box and a radio, a select, a link, a list, a table, a disabled and a
// read-only field, a live region, ARIA texts, a menu, the port as an integer, a progress bar, a
// slider, a scroll bar, a menu bar, a popup menu, a menu button, two dropdowns, a multiple list, a tree,
// an accordion and a terminal), in the master sheet's controls, and an
// observer that counts the clicks an element's controls raise, and one that notes the thread of
// every call reaching them.
#pragma once

#include <thread>

#include "html/behaviors/ctl.h"
#include "html/view/event.h"

namespace mswin::testing {

// Counts the "click" behavior events raised on its element.
class click_counter : public html::ctl {
public:
  click_counter() { subscriptions = 0x100; }
  bool on_event(html::view*, html::element* e, html::event& ev) override {
    if (!ev.is_sinking() && ev.target.ptr() == e && ev.get_type() == 0) ++clicks;
    return false;
  }
  int clicks = 0;
};

// Put in front of an element's own controls, counts the value reads and writes and the method
// calls that reach them, and those that came on a thread other than its window's.
class thread_recorder : public html::ctl {
public:
  thread_recorder() { subscriptions = subscription_methods; }
  bool call_method(html::view*, html::element*, html::method_params&) override { return note(); }
  bool set_value(html::view*, html::element*, const tool::value&) override { return note(); }
  bool get_value(html::view*, html::element*, tool::value&) override { return note(); }
  int calls = 0, off_thread = 0;

private:
  bool note() {
    ++calls;
    if (std::this_thread::get_id() != made_on) ++off_thread;
    return false;
  }
  std::thread::id made_on = std::this_thread::get_id();
};

inline const char* const a11y_form_page =
    "data:text/html,<html><head><title>Form</title><style>div{height:20px}</style></head><body>"
    "<label for=name>Your name</label><input id=name value=initial>"
    "<input id=pw type=password value=hidden>"
    "<textarea id=notes>Notes</textarea>"
    "<button id=ok accesskey=^KeyS>OK</button>"
    "<input id=agree type=checkbox three-state>"
    "<input id=one type=radio name=choice>"
    "<select id=pick><option id=first>First</option></select>"
    "<a id=link href=other.htm>Other page</a>"
    "<ul id=list><li id=item>Item</li></ul>"
    "<table id=grid><tr id=row><td id=cell>Cell</td></tr></table>"
    "<input id=off value=initial disabled>"
    "<input id=ro value=initial readonly>"
    "<div id=news aria-live=polite>News</div>"
    "<div id=aria aria-label='Labelled' aria-describedby=help role=dialog>x</div><p id=help>Help text</p>"
    "<menu id=menu><li>Open</li></menu>"
    "<input id=port type=integer min=1 max=65535 value=8080>"
    "<progress id=done value=30 max=100></progress>"
    "<input id=volume type=hslider min=0 max=100 value=40>"
    "<input id=track type=hscrollbar>"
    "<menu id=menubar class=bar><li id=fileitem>File</li></menu>"
    "<menu id=popupmenu class=popup><li id=openitem>Open</li></menu>"
    "<button type=menu id=more>More<menu class=popup><li>Once</li></menu></button>"
    "<select type=dropdown id=country><option>Austria</option><option selected>Belgium</option></select>"
    "<select type=dropdown multiple id=langs><option>English</option><option>German</option></select>"
    "<select multiple id=several><option id=opt_a>Alpha</option><option>Beta</option></select>"
    "<select type=tree id=files><option id=docs><caption>docs</caption><option id=leaf>a.txt</option></option></select>"
    "<div id=accordion style='behavior: expandable-list'><section id=general><caption>General</caption><p>x</p></section></div>"
    "<terminal id=term rows=2 columns=10></terminal>"
    "</body></html>";

}  // namespace mswin::testing
