// Small side objects that record facts most elements never need: the source line, a sequential
// id, a kept value or markup text, a template's content fragment and the element's style set.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class document;
class document_fragment;
class element;
class style_bag;

class line_no_holder : public tool::resource_x<line_no_holder> {
public:
  explicit line_no_holder(int l) : line(l) {}
  int line;
};

class sequential_id_holder : public tool::resource_x<sequential_id_holder> {
public:
  explicit sequential_id_holder(const tool::string& i) : id(i) {}
  tool::string id;
};

class value_holder : public tool::resource_x<value_holder> {
public:
  tool::value value;
};

class html_holder : public tool::resource_x<html_holder> {
public:
  tool::ustring html;
};

class fragment_holder : public tool::resource_x<fragment_holder> {
public:
  ~fragment_holder() override;
  void dispose() override;
  tool::handle<document_fragment> fragment;
};

class style_set_holder : public tool::resource_x<style_set_holder> {
public:
  ~style_set_holder() override;
  // The shared holder that marks an element known to have no style set.
  static style_set_holder* no_style_set();

  tool::string name;
  tool::string url;
  uint8_t flag = 0;
  tool::handle<style_bag> bag;
  // The element that declared the set; not counted.
  element* owner = nullptr;

  // The set: the bag given or found before, else the one of that name in the document's or
  // the master's sheets, else (in a view, with a URL) the one the sheet at the URL defines.
  // Defined with the style sets (css/style_sets.cpp).
  style_bag* resolve_bag(document* d);
};

}  // namespace html
