// The highlighter holds its element weakly: a deleted element is no longer reported.
#include "html/behaviors/highlighted_ctl.h"

#include "html/dom/element.h"

namespace html::behavior {

bool highlighted_ctl::attach(view*, element* e) {
  target = e;
  return true;
}

}  // namespace html::behavior
