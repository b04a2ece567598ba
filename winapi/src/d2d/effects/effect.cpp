// Effect objects: built-in effects with raw property values and image inputs; their output
// is an image that renders the effect when drawn.
#include <cstring>
#include <mutex>

#include "d2d/effects/effect_kinds.h"
#include "d2d/objects/resource.h"

namespace winapi::d2d {
namespace {

// Implements effects as nodes of a graph that is evaluated on demand. An effect_object stores
// property values and input images; GetOutput wraps it in an effect_output, which can be drawn or
// set as another effect's input. Drawing an output calls the effect's render, which hands itself
// to render_effect as the effect_graph, and that pulls pixels back through render_input from the
// inputs. The references run from output to effect to inputs, so SetInput must keep the graph free
// of cycles.
bool kind_of(REFCLSID id, effect_kind& kind) {
  const std::pair<const CLSID*, effect_kind> known[] = {
      {&CLSID_D2D1GaussianBlur, effect_kind::gaussian_blur}, {&CLSID_D2D1ColorMatrix, effect_kind::color_matrix},
      {&CLSID_D2D1HueRotation, effect_kind::hue_rotation},   {&CLSID_D2D1Saturation, effect_kind::saturation},
      {&CLSID_D2D1Shadow, effect_kind::shadow},              {&CLSID_D2D12DAffineTransform, effect_kind::affine_transform},
      {&CLSID_D2D1Composite, effect_kind::composite},        {&CLSID_D2D1Morphology, effect_kind::morphology},
      {&CLSID_D2D1Blend, effect_kind::blend}};
  for (auto& [clsid, k] : known)
    if (IsEqualGUID(id, *clsid)) {
      kind = k;
      return true;
    }
  return false;
}

// Holds the state of one effect and serves as the effect_graph through which the code for its kind
// reaches the inputs. Nothing is cached here: bounds and pixels are worked out from the current
// values at each call.
class effect_object final : public com::object<ID2D1Effect, IID_ID2D1Properties, IID_ID2D1Effect>,
                            public device_bound,
                            public effect_graph {
 public:
  // The input slots are sized from the kind and start empty; until a slot is filled, asking for it
  // reports an invalid graph.
  effect_object(ID2D1Factory* factory, ID2D1Device* device, effect_kind kind)
      : device_bound(device), factory_(factory), kind_(kind), inputs_(input_count(kind)) {}

  HRESULT STDMETHODCALLTYPE SetValue(UINT32 index, D2D1_PROPERTY_TYPE type, const BYTE* data, UINT32 size) override {
    property_slot slot;
    void* target = property_of(kind_, values_, index, slot);
    if (!target) return D2DERR_INVALID_PROPERTY;
    // UNKNOWN skips the type check, and an enum property also accepts UINT32. The size must match
    // exactly in every case.
    bool type_fits = type == D2D1_PROPERTY_TYPE_UNKNOWN || type == slot.type ||
                     (slot.type == D2D1_PROPERTY_TYPE_ENUM && type == D2D1_PROPERTY_TYPE_UINT32);
    if (!data || !type_fits || size != slot.size) return E_INVALIDARG;
    // The bytes are stored without a range check, so code that reads the values has to cope with
    // NaN or out-of-range numbers.
    std::memcpy(target, data, size);
    return S_OK;
  }
  // An input that depends on this effect would make a cycle that never renders nor frees:
  // it is refused, and the graph then fails to draw as one with a missing input.
  void STDMETHODCALLTYPE SetInput(UINT32 index, ID2D1Image* input, BOOL) override {
    if (index >= inputs_.size()) return;
    // A refused input also drops the one previously in the slot. If B already takes A's output,
    // setting B's output on A finds A one level down and empties A's slot.
    inputs_[index] = depends_on(input, this, 0) ? com::ref<ID2D1Image>() : com::ref<ID2D1Image>(input);
  }
  void STDMETHODCALLTYPE GetOutput(ID2D1Image** output) const override;

  HRESULT input_bounds(UINT32 index, int depth, pixel_rect& out) const override {
    // The index is tested first, so an out-of-range one never reaches the vector.
    if (index >= inputs_.size() || !inputs_[index]) return D2DERR_INVALID_GRAPH_CONFIGURATION;
    return image_bounds(inputs_[index].get(), depth, out);
  }
  HRESULT render_input(UINT32 index, ID2D1Device* device, const pixel_rect& wanted, int depth,
                       rendered_image& out) const override {
    if (index >= inputs_.size() || !inputs_[index]) return D2DERR_INVALID_GRAPH_CONFIGURATION;
    // The depth is passed on as received; this class doesn't count levels while rendering.
    return render_image(inputs_[index].get(), device, wanted, depth, out);
  }
  HRESULT bounds(int depth, pixel_rect& out) const { return effect_bounds(kind_, values_, *this, depth, out); }
  HRESULT render(ID2D1Device* device, const pixel_rect& wanted, int depth, rendered_image& out) const {
    // An effect renders only for the device it was created on.
    if (device != this->device()) return D2DERR_WRONG_RESOURCE_DOMAIN;
    return render_effect(kind_, values_, *this, device, wanted, depth, out);
  }
  ID2D1Factory* factory() const { return factory_.get(); }
  static bool depends_on(ID2D1Image* image, const effect_object* effect, int depth);

 private:
  com::ref<ID2D1Factory> factory_;
  effect_kind kind_;
  effect_values values_;
  std::vector<com::ref<ID2D1Image>> inputs_;
};

// The output of an effect: an image that keeps its effect alive.
class effect_output final : public com::object<ID2D1Image, IID_ID2D1Resource, IID_ID2D1Image>,
                            public device_bound,
                            public image_node {
 public:
  // The const_cast is needed because the reference held in effect_ changes the effect's count,
  // while GetOutput is const.
  explicit effect_output(const effect_object* effect)
      : device_bound(effect->device()), effect_(const_cast<effect_object*>(effect)) {}

  void STDMETHODCALLTYPE GetFactory(ID2D1Factory** factory) const override {
    if (factory) *factory = com::ref<ID2D1Factory>(effect()->factory()).copy();
  }
  HRESULT bounds(int depth, pixel_rect& out) const override { return effect()->bounds(depth, out); }
  HRESULT render(ID2D1Device* device, const pixel_rect& wanted, int depth, rendered_image& out) const override {
    return effect()->render(device, wanted, depth, out);
  }

  const effect_object* source() const { return effect(); }

 private:
  // The downcast holds because the constructor, the one place that sets effect_, takes an
  // effect_object.
  const effect_object* effect() const { return static_cast<const effect_object*>(effect_.get()); }
  com::ref<ID2D1Effect> effect_;
};

void effect_object::GetOutput(ID2D1Image** output) const {
  // Each call makes a new output. The effect keeps no pointer to it, since a counted one would
  // form a cycle.
  if (output) *output = new effect_output(this);
}

// Walks up through the inputs depth first. An image that isn't an effect_output ends its branch,
// as it has no effect behind it.
bool effect_object::depends_on(ID2D1Image* image, const effect_object* effect, int depth) {
  auto* output = as<effect_output>(image);
  if (!output) return false;
  // A chain deeper than deepest_graph counts as dependent, which bounds the recursion and makes
  // SetInput refuse it.
  if (output->source() == effect || depth > deepest_graph) return true;
  for (const com::ref<ID2D1Image>& input : output->source()->inputs_)
    if (depends_on(input.get(), effect, depth + 1)) return true;
  return false;
}

}  // namespace

HRESULT create_effect(ID2D1Factory* factory, ID2D1Device* device, REFCLSID effect_id, ID2D1Effect** effect) {
  if (!effect) return E_INVALIDARG;
  *effect = nullptr;
  // Set only when kind_of succeeds, so it must not be read before that test.
  effect_kind kind;
  if (!kind_of(effect_id, kind)) return REGDB_E_CLASSNOTREG;
  *effect = new effect_object(factory, device, kind);
  return S_OK;
}

}  // namespace winapi::d2d
