// The registered classes: a fixed table, since nothing registers classes at run time here.
#include "com/class_table.h"

#include "comdlg/file_open_dialog.h"
#include "directmanipulation.h"
#include "documenttarget.h"
#include "dmanip/manager.h"
#include "dshow.h"
#include "dshow/filter_graph.h"
#include "mlang.h"
#include "ole.h"
#include "ole/multilanguage.h"
#include "print/document_package_target.h"
#include "shell/virtual_desktops.h"
#include "shobjidl.h"
#include "spellcheck.h"
#include "spelling/spell_checker_factory.h"
#include "wic/imaging_factory.h"
#include "wincodec.h"

namespace com {

namespace {

// Ties a class identifier to the function that makes its object and to the contexts it is served
// in. find_class walks the table from the top and hands both back to CoCreateInstance, which
// checks the context before it calls the factory. The table is const, so lookups need no lock.
struct registered_class {
  const CLSID& id;
  class_factory create;
  DWORD contexts;
};

// A caller's context must share a bit with the row's: CLSID_ImmersiveShell asked for with
// CLSCTX_INPROC_SERVER alone gives 1 & 4 = 0, and CoCreateInstance answers REGDB_E_CLASSNOTREG.
const registered_class classes[] = {
    {CLSID_WICImagingFactory, wic::create_imaging_factory, CLSCTX_INPROC_SERVER},
    {CLSID_SpellCheckerFactory, winapi::spelling::create_spell_checker_factory, CLSCTX_INPROC_SERVER},
    {CLSID_DirectManipulationManager, winapi::dmanip::create_manipulation_manager, CLSCTX_INPROC_SERVER},
    {CLSID_FilterGraph, winapi::dshow::create_filter_graph, CLSCTX_INPROC_SERVER},
    {CLSID_FileOpenDialog, winapi::comdlg::create_file_open_dialog, CLSCTX_INPROC_SERVER},
    {CLSID_CMultiLanguage, winapi::ole::create_multi_language, CLSCTX_INPROC_SERVER},
    {CLSID_PrintDocumentPackageTargetFactory, winapi::print::create_document_package_target_factory, CLSCTX_INPROC_SERVER},
    // The shell's own process serves it on Windows.
    {CLSID_ImmersiveShell, winapi::shell::create_immersive_shell, CLSCTX_LOCAL_SERVER},
};

}  // namespace

class_factory find_class(REFCLSID class_id, DWORD& contexts) {
  for (const auto& c : classes)
    if (IsEqualGUID(c.id, class_id)) {
      // Written on a match only; CoCreateInstance starts it at 0.
      contexts = c.contexts;
      return c.create;
    }
  return nullptr;
}

}  // namespace com
