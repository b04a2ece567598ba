// The script-enabled view, between the plain view and the Windows window. Until the script
// runtime gives it its own work, every operation is the plain view's.
#pragma once

#include "html/view/view.h"

namespace qjs {

class xview : public html::view {
public:
  tool::chars get_type_name() const override { return tool::chars("xdom.xview"); }
};

}  // namespace qjs
