// Object creation over the class table: the imaging factory is registered, other classes are
// not; interface queries, aggregation and reference counts behave as COM's.
#include <gtest/gtest.h>

#include <wincodec.h>

namespace {

// The reference counts run through the whole test. Creation hands out one reference and a
// successful query adds a second, so releasing the queried pointer must answer 1 and the last
// release 0. That final 0 also shows that the refused query in between added no reference.
TEST(CreateInstance, imaging_factory_and_unregistered_classes) {
  IWICImagingFactory* factory = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  ASSERT_NE(factory, nullptr);
  IUnknown* unknown = nullptr;
  EXPECT_EQ(factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(factory));
  EXPECT_EQ(unknown->Release(), 1u);
  // The pointer starts as a non-null dummy, so finding null afterwards proves that the failed
  // query cleared it.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->QueryInterface(IID_IWICStream, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(factory->Release(), 0u);

  const CLSID unregistered = {0x0BADC1A5, 0x5EED, 0x4E55, {0x85, 0x85, 0x00, 0x11, 0x22, 0x33, 0x44, 0x56}};
  // The two id members are references, so the objects they name must outlive the table.
  struct failing_case {
    const char* name;
    REFCLSID id;
    IUnknown* outer;
    DWORD context;
    REFIID interface_id;
    HRESULT result;
  } cases[] = {
      {"unregistered class", unregistered, nullptr, CLSCTX_ALL, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"out of process only", CLSID_WICImagingFactory, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"aggregation", CLSID_WICImagingFactory, unknown, CLSCTX_ALL, IID_IUnknown, CLASS_E_NOAGGREGATION},
      {"interface the class lacks", CLSID_WICImagingFactory, nullptr, CLSCTX_ALL, IID_IWICBitmapDecoder, E_NOINTERFACE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(c.id, c.outer, c.context, c.interface_id, &object), c.result);
    EXPECT_EQ(object, nullptr);
  }
  // This stands apart from the table because the loop there always passes a valid place for the
  // result.
  EXPECT_EQ(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);
}

}  // namespace
