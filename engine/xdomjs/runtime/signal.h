// Signals: sources that scripts set, computed values of other signals, and effects run for their
// effects. Propagation is synchronous and depth first: setting a source re-evaluates, at once and
// in the order they first read it, the computed signals and effects that depend on it, then
// re-renders the component elements and re-applies the values of the elements that follow it.
// Dependencies are recorded only while a computed signal or an effect is evaluated for the first
// time. Observers and elements are held weakly and dropped once they are gone.
#pragma once

#include <cstdint>

#include "quickjs.h"
#include "tool/containers/hash_table.h"
#include "tool/resource.h"
#include "tool/script_expando.h"
#include "tool/weak.h"
#include "xdomjs/runtime/hvalue.h"

namespace html {
class element;
}

namespace qjs {

class context;

class signal : public tool::resource, public tool::script_expando_interface, public tool::weakable {
public:
  static const void* type_tag();
  const void* get_type_id() const override { return type_tag(); }
  bool is_of_type(const void* id) const override { return id == type_tag(); }
  tool::chars get_type_name() const override { return tool::chars("xdom.signal"); }
  // "xdom.signal" and "signal.xdom" answer the signal, "script_expando.tool" its expando part.
  bool query_by_type_name(tool::chars name, void** out) override;
  // A new "Signal" object for the signal.
  bool get_script_object(JSContext* ctx, JSValue* out) override;

  // Set with the SameValue comparison, or without (send): false when nothing was set.
  virtual bool set_value(context& c, JSValueConst v);
  virtual bool send(context& c, JSValueConst v);
  // The value, recording the reader when a computed signal or an effect is being created.
  hvalue get_value(context& c);
  virtual hvalue evaluate(context& c) = 0;
  // Lets go of the value, the function, the observers and the observing elements.
  virtual void dispose_signal(context& c);

  void add_observing_element(html::element* e);
  void add_value_element(html::element* e);
  void add_observer(signal* observer);

  // The live elements of a table, in table order.
  tool::array<tool::handle<html::element>> live_observing_elements() const;
  tool::array<tool::handle<html::element>> live_value_elements() const;

  // Native operations of the Part's interface.
  static tool::handle<signal> create_source(JSValueConst initial);
  static tool::handle<signal> create_computed(context& c, JSValueConst function);
  static tool::handle<signal> create_effect(context& c, JSValueConst function);
  // Calls the function with this = a new "Signal" object for s; throws exec_exception with the
  // error pending when it fails.
  static hvalue call_function(context& c, JSValueConst function, signal* s);

  hvalue value;
  hvalue function;
  bool busy = false;
  // The live object through which the signal's script objects hold it (signal_class.cpp), not
  // held; null when there is none.
  void* script_holder = nullptr;

protected:
  using element_table = tool::hash_table<int32_t, tool::weak_handle<html::element>>;

  // Stores v and tells every observer and element that follows the signal.
  void propagate(context& c, JSValueConst v);
  // Runs the function into result; a failure is reported, leaves undefined and answers false.
  bool run_function(context& c, hvalue& result);

  element_table observing_elements_{32};
  element_table value_elements_{32};
  tool::hash_table<uint64_t, tool::weak_handle<signal>> observers_{32};
};

class signal_source : public signal {
public:
  bool set_value(context& c, JSValueConst v) override;
  bool send(context& c, JSValueConst v) override;
  hvalue evaluate(context&) override { return value; }
};

class signal_computed : public signal_source {
public:
  bool set_value(context&, JSValueConst) override { return false; }
  hvalue evaluate(context& c) override;
};

class signal_effect : public signal {
public:
  hvalue evaluate(context& c) override;
  void dispose_signal(context& c) override;
};

// The signal a script value holds: a "Signal" object's; null for anything else.
signal* signal_of(JSValueConst v);

}  // namespace qjs
