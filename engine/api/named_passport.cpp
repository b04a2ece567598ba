// Interning names may itself start the thread's runtime, which installs a table: the generation
// is read after the names, so that a record built then is not taken for a stale one.
#include "api/named_passport.h"

#include "api/atom_intern.h"

namespace trovex::om {

passport* named_passport::current() {
  if (built_ && generation_ == engine_api::atom_table_generation()) return &record_;
  method_defs_.resize(methods_.size());
  for (size_t i = 0; i < methods_.size(); ++i)
    method_defs_[i] = {0, engine_api::atom_intern(methods_[i].name), methods_[i].parameter_count, methods_[i].function};
  property_defs_.resize(properties_.size());
  for (size_t i = 0; i < properties_.size(); ++i)
    property_defs_[i] = {property_def::accessor, engine_api::atom_intern(properties_[i].name),
                         {.getter = properties_[i].getter}, properties_[i].setter};
  record_ = {};
  record_.name = engine_api::atom_intern(name_);
  record_.methods = method_defs_.data();
  record_.method_count = method_defs_.size();
  record_.properties = property_defs_.data();
  record_.property_count = property_defs_.size();
  record_.get = items_.get;
  record_.set = items_.set;
  record_.next = items_.next;
  generation_ = engine_api::atom_table_generation();
  built_ = true;
  return &record_;
}

}  // namespace trovex::om
