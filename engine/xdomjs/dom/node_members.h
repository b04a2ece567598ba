// The member tables of Node.prototype, the Node constructor, Text.prototype and
// Comment.prototype, in their orders; built once per process.
#pragma once

#include <vector>

#include "quickjs.h"

namespace qjs {

const std::vector<JSCFunctionListEntry>& node_member_table();
const std::vector<JSCFunctionListEntry>& node_static_members();
const std::vector<JSCFunctionListEntry>& text_member_table();
const std::vector<JSCFunctionListEntry>& comment_member_table();

}  // namespace qjs
