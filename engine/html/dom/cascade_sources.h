// Cascade sources that other parts of the engine supply: the process-wide application object,
// the styles of presentational attributes, and the base style of an element outside any view.
#pragma once

namespace html {

class document;
class element;
class matched_styles;
class style;
class view;

// Makes the process-wide application exist before the master sheet is read; the window layer
// installs the hook, which runs once.
using application_hook = void (*)();
void set_application_hook(application_hook hook);
void ensure_application_object();

// Adds the declarations the element's presentational attributes give, in the attributes'
// step of the cascade.
void add_attribute_styles(element* e, view* v, document* d, matched_styles& out);

// What an element outside any view inherits from: Verdana 10pt.
const style* detached_base_style();

}  // namespace html
