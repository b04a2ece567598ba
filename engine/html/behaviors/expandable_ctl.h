// Controls that open and close parts of a document, keeping no data of their own: the states
// expanded, collapsed and current of the elements involved say what is open, so that style
// sheets decide how it looks and scripts may change it directly.
//   "expandable-list": an accordion whose element children open one at a time, by a click on an
//   item's caption or by ArrowDown and ArrowUp;
//   "collapsible-list": the same, whose caption clicks also close the open item again;
//   "details": one disclosure element, opened and closed by its summary's click.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"

namespace html::behavior {

class expandable_ctl : public ctl {
public:
  static constexpr int control_type = 19;

  explicit expandable_ctl(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type; }
  // Arrows open the neighbours of the open item only where the keys reach the list.
  bool is_focusable(const element*) const override { return true; }
  bool attach(view* v, element* e) override;
  bool on_mouse(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;

  // Opens the item and makes it current; the item open before closes. Nothing when the item is
  // open already; a null item only closes.
  void expand_item(view* v, element* list, element* item);
  // The item (a child of the list) whose caption holds the element; null when none does.
  static element* item_of_caption(view* v, element* list, element* target);

protected:
  // What a click on an item's caption does.
  virtual void on_caption_click(view* v, element* list, element* item) { expand_item(v, list, item); }

private:
  tool::string name_;
};

class collapsible_ctl : public expandable_ctl {
public:
  using expandable_ctl::expandable_ctl;
  // Closes the item when it is the open one, else opens it as expand_item does; it stays
  // current either way.
  void toggle_item(view* v, element* list, element* item);

protected:
  void on_caption_click(view* v, element* list, element* item) override { toggle_item(v, list, item); }
};

class details_ctl : public ctl {
public:
  static constexpr int control_type = 19;

  explicit details_ctl(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type; }
  bool attach(view* v, element* e) override;
  void on_attribute_changed(view* v, element* e, uint32_t attribute_id) override;
  bool on_event(view* v, element* e, event& ev) override;

private:
  tool::string name_;
};

class expandable_ctl_factory : public named_ctl_factory<expandable_ctl> {
public:
  using named_ctl_factory::named_ctl_factory;
};
class collapsible_ctl_factory : public named_ctl_factory<collapsible_ctl> {
public:
  using named_ctl_factory::named_ctl_factory;
};
class details_ctl_factory : public named_ctl_factory<details_ctl> {
public:
  using named_ctl_factory::named_ctl_factory;
};

// The maker of the "expandable-list", "collapsible-list" and "details" rows.
void register_expandable_behaviors(const char* name);

// The behavior events of opening and closing.
namespace expandable_event {
enum : int { collapse = 144, expand = 145 };
}

// Posts "expand" or "collapse" about the element (coalescing), from the element, reason 0.
void post_expand_event(view* v, element* e, bool expanded);

}  // namespace html::behavior
