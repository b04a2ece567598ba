// Drawing state blocks: a render target's transform, antialiasing modes and tags, saved and
// restored as one.
#pragma once

#include "d2d/objects/resource.h"

namespace winapi::d2d {

class state_block final : public resource<ID2D1DrawingStateBlock, IID_ID2D1DrawingStateBlock> {
 public:
  state_block(ID2D1Factory* factory, const D2D1_DRAWING_STATE_DESCRIPTION& description)
      : resource(factory), description(description) {}

  D2D1_DRAWING_STATE_DESCRIPTION description;
};

inline HRESULT create_state_block(ID2D1Factory* factory, const D2D1_DRAWING_STATE_DESCRIPTION* description,
                                  ID2D1DrawingStateBlock** block) {
  if (!block) return E_INVALIDARG;
  D2D1_DRAWING_STATE_DESCRIPTION initial{D2D1_ANTIALIAS_MODE_PER_PRIMITIVE, D2D1_TEXT_ANTIALIAS_MODE_DEFAULT, 0, 0,
                                         {1, 0, 0, 1, 0, 0}};
  *block = new state_block(factory, description ? *description : initial);
  return S_OK;
}

}  // namespace winapi::d2d
