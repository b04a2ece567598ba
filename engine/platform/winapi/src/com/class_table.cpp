// The registered classes: a fixed table, since nothing registers classes at run time here.
#include "com/class_table.h"

#include "wic/imaging_factory.h"
#include "wincodec.h"

namespace com {

namespace {

struct registered_class {
  const CLSID& id;
  class_factory create;
};

const registered_class classes[] = {
    {CLSID_WICImagingFactory, wic::create_imaging_factory},
};

}  // namespace

class_factory find_class(REFCLSID class_id) {
  for (const auto& c : classes)
    if (IsEqualGUID(c.id, class_id)) return c.create;
  return nullptr;
}

}  // namespace com
