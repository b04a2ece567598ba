// The UI Automation providers of a view: the window's root provider (the window itself, whose
// one child is the root element's provider), a provider per element, and the pattern
// providers through which clients read and change values, toggle, scroll into view, test
// selection and click. Each keeps its element alive and answers from it at each call, under
// the lock of its view.
#pragma once

#include <uiautomation.h>

#include "html/dom/element.h"
#include "tool/os/com_object.h"

namespace html {

class accessible_root_provider
    : public com::counted<IRawElementProviderSimple, IRawElementProviderFragment, IRawElementProviderFragmentRoot> {
public:
  accessible_root_provider(HWND hwnd, element* root) : hwnd_(hwnd), root_(root) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;
  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** out) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override;
  // IRawElementProviderFragmentRoot
  HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) override;
  HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override;

private:
  HWND hwnd_;
  element_handle root_;
};

class accessible_trovex_provider : public com::counted<IRawElementProviderSimple, IRawElementProviderFragment> {
public:
  // root may be null (a provider found by navigating up from an element of its own).
  accessible_trovex_provider(element* e, accessible_root_provider* root);
  ~accessible_trovex_provider() override;
  element* get_element() const { return element_.ptr(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** out) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override;

private:
  element_handle element_;
  accessible_root_provider* root_;
};

// The UI Automation control type of an element (UIA_*ControlTypeId).
int automation_control_type(view* v, element* e);
// A new pattern provider of the element, or null when the element does not offer the pattern.
IUnknown* make_pattern_provider(element* e, PATTERNID pattern, accessible_trovex_provider* creator);
// Whether the element offers the pattern, by its control type.
bool offers_pattern(int control_kind, PATTERNID pattern);

}  // namespace html
