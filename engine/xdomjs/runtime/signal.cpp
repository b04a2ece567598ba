// The signal graph: reads, sets, evaluation, propagation and disposal.
#include "xdomjs/runtime/signal.h"

#include "html/dom/element.h"
#include "html/view/view.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/reactor_events.h"
#include "xdomjs/runtime/render_frame.h"

namespace qjs {
namespace {

// The reason of a re-render that a signal the component read asks for.
constexpr int rerender_by_signal = 1;

// Walks a table of weak handles in order, also over entries added meanwhile; the dead entries are
// dropped afterwards, keeping the order of the live ones.
template <class K, class T, class F>
void walk_live(tool::hash_table<K, tool::weak_handle<T>>& table, F&& visit) {
  bool dead = false;
  // The size is read again on each pass, so entries that a visit appends are reached, and a visit
  // that clears the table (dispose_signal) ends the walk. target holds the object until its visit
  // returns.
  for (size_t i = 0; i < table.size(); ++i) {
    tool::handle<T> target = table[i].lock();
    if (target)
      visit(target.ptr());
    else
      dead = true;
  }
  if (!dead) return;
  // Removal runs from the back so that the positions still to be checked do not shift: with A,
  // dead, C, dead, index 3 goes first and index 1 still names the second entry.
  tool::array<K> keys = table.keys();
  for (size_t i = keys.length(); i-- > 0;)
    if (i < table.size() && !table[i].ptr()) table.remove(keys[i]);
}

template <class K, class T>
tool::array<tool::handle<T>> live_of(const tool::hash_table<K, tool::weak_handle<T>>& table) {
  tool::array<tool::handle<T>> out;
  for (const tool::weak_handle<T>& w : table.values())
    if (tool::handle<T> target = w.lock()) out.push(target);
  return out;
}

// The observer being created, when it is a signal.
signal* current_observer(context& c) {
  tool::handle<tool::resource> observer = c.get_current_observer();
  return observer && observer->is_of_type(signal::type_tag()) ? static_cast<signal*>(observer.ptr()) : nullptr;
}

// Makes s the current observer while it is evaluated for the first time.
hvalue first_evaluation(context& c, signal* s) {
  // Creations nest: a computed signal made inside an effect's function becomes the observer, and
  // the effect is put back afterwards so that its later reads are recorded too. A script failure
  // does not skip this, since run_function catches exec_exception.
  tool::handle<tool::resource> previous = c.set_current_observer(tool::handle<tool::resource>(s));
  hvalue result = s->evaluate(c);
  c.set_current_observer(previous);
  return result;
}

}  // namespace

const void* signal::type_tag() {
  static const char tag = 0;
  return &tag;
}

bool signal::query_by_type_name(tool::chars name, void** out) {
  if (name == tool::chars("xdom.signal") || name == tool::chars("signal.xdom")) {
    *out = this;
    return true;
  }
  if (name == tool::chars("script_expando.tool")) {
    *out = static_cast<tool::script_expando_interface*>(this);
    return true;
  }
  return tool::resource::query_by_type_name(name, out);
}

bool signal::set_value(context&, JSValueConst) { return false; }
bool signal::send(context&, JSValueConst) { return false; }

hvalue signal::get_value(context& c) {
  // One read can record two readers: the component being rendered, through its frame, and the
  // signal being created, through observers_.
  if (render_frame* frame = c.get_current()) frame->signals.push(tool::handle<signal>(this));
  if (signal* observer = current_observer(c)) add_observer(observer);
  return value;
}

void signal::dispose_signal(context&) {
  value.clear();
  // With the function gone, evaluate returns early, so a source that still lists this signal as an
  // observer no longer runs it.
  function.clear();
  observing_elements_.clear();
  observers_.clear();
}

void signal::add_observing_element(html::element* e) { observing_elements_(e->uid()) = e; }
void signal::add_value_element(html::element* e) { value_elements_(e->uid()) = e; }
// Keyed by address: a signal that reads twice has one entry, and a new signal placed where a dead
// one was overwrites the dead handle.
void signal::add_observer(signal* observer) { observers_(uint64_t(uintptr_t(observer))) = observer; }

tool::array<tool::handle<html::element>> signal::live_observing_elements() const { return live_of(observing_elements_); }
tool::array<tool::handle<html::element>> signal::live_value_elements() const { return live_of(value_elements_); }

void signal::propagate(context& c, JSValueConst v) {
  tool::handle<signal> keep(this);
  // Stored before the walk because observers read the new value: when a source goes from 1 to 3, a
  // computed signal doubling it evaluates to 6 and propagates that before the next observer runs.
  value = hvalue(v);
  walk_live(observers_, [&](signal* observer) { observer->evaluate(c); });
  html::view* view = c.get_view();
  if (!view) return;
  walk_live(observing_elements_, [&](html::element* e) {
    post_rerender(view, e, rerender_by_signal);
  });
  walk_live(value_elements_, [&](html::element* e) { view->set_control_value(e, tool::value::make_resource(this)); });
}

bool signal::run_function(context& c, hvalue& result) {
  try {
    result = call_function(c, function.get(), this);
    return true;
  } catch (const exec_exception&) {
    c.report_exception();
    result = hvalue(JS_UNDEFINED);
    return false;
  }
}

hvalue signal::call_function(context& c, JSValueConst fn, signal* s) {
  JSContext* ctx = c.engine_context();
  JSValue self;
  if (!s->get_script_object(ctx, &self)) throw exec_exception();
  hvalue result = hvalue::adopt(JS_Call(ctx, fn, self, 0, nullptr));
  // Freeing self and requesting the job pump come before the exception check, so both also happen
  // when the function throws.
  JS_FreeValue(ctx, self);
  c.request_job_pump();
  if (JS_IsException(result.get())) throw exec_exception();
  return result;
}

// A set that arrives while the signal propagates (an effect setting what it reacts to) is
// dropped.
bool signal_source::set_value(context& c, JSValueConst v) {
  if (busy) return false;
  busy = true;
  // SameValue takes NaN as equal to NaN, +0 as different from -0, and objects by identity, so an
  // object changed in place needs send to reach the observers.
  bool changed = !JS_SameValue(c.engine_context(), value.get(), v);
  if (changed) propagate(c, v);
  busy = false;
  return changed;
}

bool signal_source::send(context& c, JSValueConst v) {
  if (busy) return false;
  busy = true;
  propagate(c, v);
  busy = false;
  return true;
}

// A computed signal met again while it is evaluated (a cycle) answers its current value.
hvalue signal_computed::evaluate(context& c) {
  if (busy || function.is_empty()) return value;
  busy = true;
  tool::handle<signal> keep(this);
  hvalue result;
  // An unchanged result stops here: for a computed s > 10, moving s from 3 to 4 gives false again
  // and its observers are not run. A failing function skips propagate as well, so an existing
  // value stays while the caller gets undefined.
  if (run_function(c, result) && !JS_SameValue(c.engine_context(), value.get(), result.get()))
    propagate(c, result.get());
  busy = false;
  return result;
}

hvalue signal_effect::evaluate(context& c) {
  if (function.is_empty()) return value;
  tool::handle<signal> keep(this);
  hvalue result;
  run_function(c, result);
  return result;
}

void signal_effect::dispose_signal(context& c) {
  // The context's list holds a strong handle, and removing it may drop the last reference; keep
  // puts off the destruction until the method ends.
  tool::handle<signal> keep(this);
  signal::dispose_signal(c);
  for (size_t i = 0; i < c.effects.length(); ++i) {
    if (c.effects[i].ptr() == this) {
      c.effects.remove(i);
      break;
    }
  }
}

tool::handle<signal> signal::create_source(JSValueConst initial) {
  tool::handle<signal> s(new signal_source());
  s->value = hvalue(initial);
  return s;
}

tool::handle<signal> signal::create_computed(context& c, JSValueConst fn) {
  tool::handle<signal> s(new signal_computed());
  s->function = hvalue(fn);
  s->value = first_evaluation(c, s.ptr());
  return s;
}

tool::handle<signal> signal::create_effect(context& c, JSValueConst fn) {
  tool::handle<signal> s(new signal_effect());
  s->function = hvalue(fn);
  first_evaluation(c, s.ptr());
  // Sources hold their observers weakly, so this entry keeps the effect running after the script
  // lets go of its object.
  c.effects.push(tool::handle<tool::resource>(s.ptr()));
  return s;
}

}  // namespace qjs
