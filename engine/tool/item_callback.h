// The receiver of a walk over keyed items: the items of an array with their indexes, the
// pairs of a map or function value, the properties of a script object.
#pragma once

namespace tool {

class value;

class item_callback {
public:
  // Answers false to stop the walk.
  virtual bool on_item(const value& key, const value& item) = 0;

protected:
  ~item_callback() = default;
};

}  // namespace tool
