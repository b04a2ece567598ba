// The evaluation context through which CSS functions and media conditions learn their document,
// their view and the view's thread dispatcher, and scripts the features they may use.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/value/value.h"

namespace tool::async {
class dispatch;
}

namespace html {

// The bits of engine option 8, the script features of the process.
namespace script_feature {
constexpr uint32_t file_access = 1;
constexpr uint32_t sockets = 2;
constexpr uint32_t processes = 8;  // child processes and the system functions
// What a remote document never gets, whatever the option says.
constexpr uint32_t local_only = file_access | sockets | processes;
}  // namespace script_feature

class document;
class element;
class view;

class context {
public:
  virtual document* get_document() const = 0;
  virtual view* get_view() const = 0;
  // The dispatcher of the view's thread; null without a view.
  virtual tool::async::dispatch* get_view_object() const = 0;
  // The tag whose built-in declarations "initial" restores; -1 without an element.
  virtual int32_t get_element_tag() const { return -1; }
  // Whether the tag's own list is asked for even when it has none (SVG documents).
  virtual bool wants_exact_tag_style() const { return false; }
  // A value for the element's script object under "data"; only script contexts keep one.
  virtual void set_element_data(element*, const tool::value&) {}
  // Whether any of the asked script feature bits is enabled: engine option 8 says so, and the
  // bit is not one that remote code never gets (script_feature::local_only). Every feature
  // that a bit gates asks here.
  bool is_feature_enabled(uint32_t mask) const;
  // The context's code came from outside this machine: its document is remote.
  virtual bool is_remote_origin() const;

protected:
  ~context() = default;
};

// The context of an element: its owner document and that document's view, held while the
// context lives.
class document_context : public context {
public:
  explicit document_context(const element* e);
  // The element's document known already: no climb to find it.
  document_context(const element* e, document* d);
  ~document_context();

  document* get_document() const override { return document_.ptr(); }
  view* get_view() const override { return view_.ptr(); }
  tool::async::dispatch* get_view_object() const override;
  int32_t get_element_tag() const override { return tag_; }
  bool wants_exact_tag_style() const override;

private:
  tool::handle<document> document_;
  tool::handle<view> view_;
  int32_t tag_;
};

}  // namespace html
