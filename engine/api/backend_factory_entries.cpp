// The Direct2D and DirectWrite factories of the back end, handed to a host that draws with the
// same objects as the engine: the newer interface where the system has it, with a reference
// for the host. With another back end the answer is 1 and nothing is stored.
#include "api/host_surface_entries.h"
#include "platform/windows/d2d/application.h"

namespace engine_api {

namespace {

// 0 for an out that cannot take the factory; else 1, the factory (when there is one) stored
// with a reference added.
template <class Factory, class Pick>
int32_t hand_out_factory(Factory** out, Pick pick) {
  if (!out || *out) return 0;
  if (auto* app = dynamic_cast<d2d::application*>(mswin::application::instance())) {
    if (Factory* f = pick(*app)) {
      f->AddRef();
      *out = f;
    }
  }
  return 1;
}

}  // namespace

int32_t get_direct2d_factory(ID2D1Factory** out) {
  return hand_out_factory(out, [](d2d::application& app) -> ID2D1Factory* {
    return app.factory1() ? app.factory1() : app.factory();
  });
}

int32_t get_directwrite_factory(IDWriteFactory** out) {
  return hand_out_factory(out, [](d2d::application& app) -> IDWriteFactory* {
    return app.write_factory4() ? app.write_factory4() : app.write_factory();
  });
}

}  // namespace engine_api
