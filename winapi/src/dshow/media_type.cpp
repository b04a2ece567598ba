// Media types that own their format block, in task memory as the graph hands them out.
#include <cstring>

#include "ole.h"
#include "streams.h"

void FreeMediaType(AM_MEDIA_TYPE& type) {
  CoTaskMemFree(type.pbFormat);
  type.pbFormat = nullptr;
  type.cbFormat = 0;
  // Only the format block and this reference are given up; the other fields keep their values.
  // Nulling both pointers makes a second call harmless.
  if (type.pUnk) type.pUnk->Release();
  type.pUnk = nullptr;
}

CMediaType::CMediaType() : AM_MEDIA_TYPE{} {}

// The base is zeroed first because Set frees whatever the pointers hold before it copies.
CMediaType::CMediaType(const AM_MEDIA_TYPE& other) : AM_MEDIA_TYPE{} { Set(other); }

CMediaType::CMediaType(const CMediaType& other) : AM_MEDIA_TYPE{} { Set(other); }

CMediaType& CMediaType::operator=(const CMediaType& other) {
  // Set frees the target's block before reading the source, so assigning a type to itself must be
  // skipped.
  if (this != &other) Set(other);
  return *this;
}

CMediaType::~CMediaType() { FreeMediaType(*this); }

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& other) {
  FreeMediaType(*this);
  BYTE* format = nullptr;
  if (other.cbFormat && other.pbFormat) {
    format = static_cast<BYTE*>(CoTaskMemAlloc(other.cbFormat));
    if (!format) {
      // Out of memory leaves an empty type, not the old one.
      static_cast<AM_MEDIA_TYPE&>(*this) = AM_MEDIA_TYPE{};
      return E_OUTOFMEMORY;
    }
    std::memcpy(format, other.pbFormat, other.cbFormat);
  }
  // This copies the source's pointers too, so the next lines swap in the own block and take an own
  // reference; otherwise both types would release the same ones.
  static_cast<AM_MEDIA_TYPE&>(*this) = other;
  pbFormat = format;
  cbFormat = format ? other.cbFormat : 0;
  if (pUnk) pUnk->AddRef();
  return S_OK;
}
