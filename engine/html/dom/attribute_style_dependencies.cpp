// The answers to whether an attribute change restyles (deeply or not) or relays out an
// element: the attributes the document's and the master's rules read, and fixed lists.
#include "html/css/master_style_sheet.h"
#include "html/css/style_bag.h"
#include "html/dom/document.h"

namespace html {

namespace {

// Attributes that always restyle: those marked deep restyle the subtree.
struct attribute_rule {
  uint32_t id;
  bool deep;
};
constexpr attribute_rule fixed_attributes[] = {
    {1, true},   {2, true},   {7, true},   {13, true},  {18, true},  {19, true},  {20, true},  {22, true},
    {23, true},  {24, true},  {25, true},  {26, true},  {27, true},  {28, true},  {32, true},  {33, true},
    {36, true},  {67, true},  {71, true},  {72, true},  {73, true},  {74, true},  {125, true}, {4, false},
    {16, false}, {17, false}, {21, false}, {35, false}, {97, false}, {98, false}, {99, false}, {100, false},
    {101, false}, {102, false}, {103, false}, {104, false}, {105, false}, {106, false}, {107, false}, {112, false},
    {113, false}, {120, false}, {121, false},
};

}  // namespace

bool element::attribute_affects_style(uint32_t attribute_id, bool& deep) const {
  deep = false;
  document* d = get_owner_document();
  bool found = d && d->get_style_bag().attribute_dependency(attribute_id, deep);
  if (!found) {
    tool::handle<style_bag> master = get_master_style_bag();
    found = master && master->attribute_dependency(attribute_id, deep);
  }
  for (const attribute_rule& r : fixed_attributes) {
    if (r.id != attribute_id) continue;
    if (r.deep) deep = true;
    return true;
  }
  return found;
}

bool element::attribute_affects_layout(uint32_t attribute_id) const {
  return attribute_id == 9 || attribute_id == 10 || attribute_id == 87 || attribute_id == 88;
}

}  // namespace html
