// The "none" constants, built by the start-up registrations.
#include "html/style/none_keyword.h"

#include "tool/startup.h"

namespace html {

namespace {
constinit tool::startup::slot<tool::string> none_narrow;
constinit tool::startup::slot<tool::ustring> none_wide;
}  // namespace

const tool::string& none_keyword() { return none_narrow.get(); }
const tool::ustring& none_keyword_w() { return none_wide.get(); }

void build_none_keywords() {
  none_narrow.build("none");
  none_wide.build(u"none");
}

void release_none_keywords() {
  none_wide.release();
  none_narrow.release();
}

}  // namespace html
