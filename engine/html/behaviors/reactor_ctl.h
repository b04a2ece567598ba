// The "reactor" behavior of REACTOR and COMPONENT elements (and of any element a style gives
// it): once its document is ready, the element imports the module its "src" names and is
// replaced by what the component its "type" names renders, with its other attributes as props
// and its text as content.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"

namespace html::behavior {

class reactor_ctl : public ctl {
public:
  reactor_ctl();
  tool::string get_name() const override { return tool::string("reactor"); }
  // Queues the mount (the event 241): attaching runs inside the style pass, which must not see
  // the element replaced. False for an element outside a document.
  bool attach(view* v, element* e) override;
  bool on_event(view* v, element* e, event& ev) override;
  // Replaces the element by the rendered tree; true when it did. Throws what the script
  // context's operations throw (exec_exception with the script error pending, om::type_error).
  bool mount(view* v, element* e);
};

class reactor_ctl_factory : public ctl_factory {
public:
  tool::handle<ctl> create(element* e) override;
};

// The maker of the built-in "reactor" row.
void register_reactor_factory(const char* name);

}  // namespace html::behavior
