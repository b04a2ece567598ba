// The element's table type tests, answered by its layout class.
#include "html/dom/element_class.h"

namespace html {

bool element::is_table() const { return klass().is_table(); }
bool element::is_table_body() const { return klass().is_table_body(); }
bool element::is_table_row() const { return klass().is_table_row(); }

}  // namespace html
