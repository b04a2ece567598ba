// The counted objects a computed style holds (shadow lists, gradients, transform lists):
// their equality, hashes and values, as the record's comparison and reader use them.
#pragma once

#include <cstdint>

#include "html/css/gradient.h"
#include "html/css/shadow_def.h"
#include "html/css/transform.h"
#include "tool/value/value.h"

namespace html {

// The same object (or both none); else shadow by shadow, the inset flag's markers as 0.
bool shadows_equal(const shadow_def* a, const shadow_def* b);
uint32_t shadows_hash(const shadow_def* s);
// The inherit marker of a shadow field: a shadow equal to the shared empty one.
bool is_inherit_shadow(const shadow_def* s);
// One shadow as [inset?, x, y, blur, spread?]; several as an array of those; none undefined.
tool::value shadow_list_to_value(const shadow_def* first);

bool gradients_equal(const gradient* a, const gradient* b);
bool transforms_equal(const transforms* a, const transforms* b);
// The count mixed with the items' hashes, the last first.
uint32_t transforms_hash(const transforms& t);
tool::value transforms_to_value(const transforms& t);

}  // namespace html
