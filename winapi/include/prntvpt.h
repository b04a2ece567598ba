// Print tickets: a printer's settings as the XML ticket the print path takes, converted from
// its device mode through a provider opened on the printer.
#pragma once

#include "wingdi.h"
#include "windef.h"

struct IStream;

DECLARE_HANDLE(HPTPROVIDER);

// Fixed to int, so that a value of no scope is refused rather than undefined.
enum EPrintTicketScope : int { kPTPageScope = 0, kPTDocumentScope = 1, kPTJobScope = 2 };

// A provider of the installed printer (version 1 only); E_INVALIDARG for another version or
// a printer that is not installed.
HRESULT PTOpenProvider(LPCWSTR printer_name, DWORD version, HPTPROVIDER* provider);
// Writes the ticket of the printer's settings under the device mode at the stream's position;
// E_INVALIDARG for a device mode the printer refuses, an unknown scope or provider.
HRESULT PTConvertDevModeToPrintTicket(HPTPROVIDER provider, ULONG devmode_size, PDEVMODEW devmode,
                                      EPrintTicketScope scope, IStream* ticket);
HRESULT PTCloseProvider(HPTPROVIDER provider);
