// National-language services: code pages, locale identifiers and names, locale information,
// number, currency, date and time formatting with Windows pictures, and string comparison.
// The ANSI and OEM code pages are UTF-8.
#pragma once

#include "windef.h"

// Code pages.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2
// LeadByte holds pairs of first and last byte of each lead-byte range, ended by two zeros; UTF-8
// has no such ranges.
typedef struct _cpinfo {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;

// A source_length of -1 means zero-terminated text, and the terminator is then converted and
// counted: the two bytes of "é" plus the zero give 2. With an explicit length no terminator is
// added. A target_length of 0 asks for the size needed, in WCHARs.
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR source, int source_length, LPWSTR target,
                        int target_length);
// Here target_length counts bytes. Three bytes per UTF-16 unit are enough for UTF-8, since a
// surrogate pair takes four bytes for its two units. On Windows both default-character arguments
// must be null for CP_UTF8.
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR source, int source_length, LPSTR target,
                        int target_length, LPCSTR default_char, LPBOOL used_default_char);
BOOL GetCPInfo(UINT code_page, LPCPINFO info);
BOOL IsDBCSLeadByteEx(UINT code_page, BYTE byte);
BOOL IsValidCodePage(UINT code_page);
UINT GetACP();
UINT GetOEMCP();

// Locale identifiers and names.
#define LOCALE_NEUTRAL 0x0000
#define LOCALE_INVARIANT 0x007F
// The low ten bits of a language identifier hold the language and the bits above them the
// sublanguage. 0x0400 is therefore language 0 with sublanguage 1, a placeholder to resolve, while
// 0x0409 names a real locale.
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_CUSTOM_DEFAULT 0x0C00
#define LOCALE_CUSTOM_UNSPECIFIED 0x1000
#define LOCALE_CUSTOM_UI_DEFAULT 0x1400

#define LOCALE_NAME_MAX_LENGTH 85
// Because null is a valid name, a pointer left null by mistake selects the user's locale instead
// of failing.
#define LOCALE_NAME_USER_DEFAULT nullptr
#define LOCALE_NAME_INVARIANT u""
#define LOCALE_NAME_SYSTEM_DEFAULT u"!x-sys-default-locale"
#define LOCALE_ALLOW_NEUTRAL_NAMES 0x08000000

LCID LocaleNameToLCID(LPCWSTR name, DWORD flags);
int LCIDToLocaleName(LCID locale, LPWSTR name, int name_length, DWORD flags);
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
// The user's default locale name with its terminator; the count written, 0 on failure.
int GetUserDefaultLocaleName(LPWSTR name, int name_length);

// Locale information types.
#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_USE_CP_ACP 0x40000000
// Combined with a type by OR. The answer is then a DWORD written into data, whose length is still
// given in WCHARs: 4 bytes, so 2.
#define LOCALE_RETURN_NUMBER 0x20000000

#define LOCALE_ILANGUAGE 0x00000001
#define LOCALE_SLOCALIZEDDISPLAYNAME 0x00000002
#define LOCALE_SNATIVELANGUAGENAME 0x00000004
#define LOCALE_SNATIVECOUNTRYNAME 0x00000008
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
// Text such as "3;0", where the final 0 repeats the last group: 1,234,567. "3;2;0" gives
// 12,34,567. The Grouping fields below take the same sizes as a number, 3 or 32.
#define LOCALE_SGROUPING 0x00000010
#define LOCALE_IDIGITS 0x00000011
#define LOCALE_ILZERO 0x00000012
#define LOCALE_SNATIVEDIGITS 0x00000013
#define LOCALE_SCURRENCY 0x00000014
#define LOCALE_SINTLSYMBOL 0x00000015
#define LOCALE_SMONDECIMALSEP 0x00000016
#define LOCALE_SMONTHOUSANDSEP 0x00000017
#define LOCALE_SMONGROUPING 0x00000018
#define LOCALE_ICURRDIGITS 0x00000019
#define LOCALE_ICURRENCY 0x0000001B
#define LOCALE_INEGCURR 0x0000001C
#define LOCALE_SDATE 0x0000001D
#define LOCALE_STIME 0x0000001E
#define LOCALE_SSHORTDATE 0x0000001F
#define LOCALE_SLONGDATE 0x00000020
#define LOCALE_IDATE 0x00000021
#define LOCALE_ILDATE 0x00000022
#define LOCALE_ITIME 0x00000023
#define LOCALE_S1159 0x00000028
#define LOCALE_S2359 0x00000029
// SYSTEMTIME counts days from Sunday as 0, so add (wDayOfWeek + 6) % 7 to this constant; Sunday
// lands on 0x30, just before the abbreviated names.
#define LOCALE_SDAYNAME1 0x0000002A  // Monday; ...7 is Sunday
#define LOCALE_SABBREVDAYNAME1 0x00000031
// Add wMonth - 1: December is 0x43, and one step further is already the abbreviated January.
#define LOCALE_SMONTHNAME1 0x00000038
#define LOCALE_SABBREVMONTHNAME1 0x00000044
#define LOCALE_SPOSITIVESIGN 0x00000050
#define LOCALE_SNEGATIVESIGN 0x00000051
#define LOCALE_SISO639LANGNAME 0x00000059
#define LOCALE_SISO3166CTRYNAME 0x0000005A
#define LOCALE_SNAME 0x0000005C
#define LOCALE_SSHORTESTDAYNAME1 0x00000060
#define LOCALE_SENGLISHDISPLAYNAME 0x00000072
#define LOCALE_SNATIVEDISPLAYNAME 0x00000073
#define LOCALE_SSHORTTIME 0x00000079
#define LOCALE_SENGLISHLANGUAGENAME 0x00001001
#define LOCALE_SENGLISHCOUNTRYNAME 0x00001002
#define LOCALE_STIMEFORMAT 0x00001003
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004
#define LOCALE_ITIMEMARKPOSN 0x00001005
#define LOCALE_SYEARMONTH 0x00001006
#define LOCALE_ICALENDARTYPE 0x00001009
#define LOCALE_IFIRSTDAYOFWEEK 0x0000100C
// Lies outside the run of twelve, so it cannot be reached by adding to LOCALE_SMONTHNAME1.
#define LOCALE_SMONTHNAME13 0x0000100E
#define LOCALE_INEGNUMBER 0x00001010

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int data_length);
int GetLocaleInfoEx(LPCWSTR locale_name, LCTYPE type, LPWSTR data, int data_length);

// Number and currency formatting.
typedef struct _numberfmtW {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  // The separators are pointers to non-const text, so string literals need a cast or a copy, and
  // the text must stay alive through the call.
  LPWSTR lpDecimalSep;
  LPWSTR lpThousandSep;
  // An index into fixed patterns, numbered as LOCALE_INEGNUMBER answers them: 0 is (1.1) and 1 is
  // -1.1.
  UINT NegativeOrder;
} NUMBERFMTW, *LPNUMBERFMTW;

typedef struct _currencyfmtW {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  LPWSTR lpDecimalSep;
  LPWSTR lpThousandSep;
  UINT NegativeOrder;
  // 0 puts the symbol before the amount and 1 after it; 2 and 3 do the same with a space between.
  UINT PositiveOrder;
  LPWSTR lpCurrencySymbol;
} CURRENCYFMTW, *LPCURRENCYFMTW;

// The value is plain text with an optional leading minus and a point as decimal separator whatever
// the locale, such as "-1234.5"; text already formatted for a locale does not qualify.
int GetNumberFormatW(LCID locale, DWORD flags, LPCWSTR value, const NUMBERFMTW* format, LPWSTR number,
                     int number_length);
int GetCurrencyFormatW(LCID locale, DWORD flags, LPCWSTR value, const CURRENCYFMTW* format,
                       LPWSTR currency, int currency_length);

// Date and time formatting.
#define DATE_SHORTDATE 0x00000001
#define DATE_LONGDATE 0x00000002
#define DATE_YEARMONTH 0x00000008
#define TIME_NOMINUTESORSECONDS 0x00000001
#define TIME_NOSECONDS 0x00000002
#define TIME_NOTIMEMARKER 0x00000004
#define TIME_FORCE24HOURFORMAT 0x00000008

int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR text,
                   int text_length);
// Letter case matters in pictures: HH is the 24-hour clock and hh the 12-hour one, and mm means
// minutes here while MM means months in a date.
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR text,
                   int text_length);

// String comparison.
#define NORM_IGNORECASE 0x00000001
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
// Compares runs of digits by value, so "file2" sorts before "file10".
#define SORT_DIGITSASNUMBERS 0x00000008
#define LINGUISTIC_IGNORECASE 0x00000010
#define LINGUISTIC_IGNOREDIACRITIC 0x00000020
#define SORT_STRINGSORT 0x00001000
#define NORM_IGNOREKANATYPE 0x00010000
#define NORM_IGNOREWIDTH 0x00020000
#define NORM_LINGUISTIC_CASING 0x08000000

// Subtracting CSTR_EQUAL gives the usual negative, zero or positive order. Check for 0 first: it
// reports failure and would otherwise pass for "less than".
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

int CompareStringW(LCID locale, DWORD flags, LPCWSTR string1, int length1, LPCWSTR string2, int length2);
int CompareStringEx(LPCWSTR locale_name, DWORD flags, LPCWSTR string1, int length1, LPCWSTR string2,
                    int length2, void* version, void* reserved, LPARAM sort_handle);
// Lengths are in bytes here, not in UTF-16 units as for CompareStringW.
int CompareStringA(LCID locale, DWORD flags, LPCSTR string1, int length1, LPCSTR string2, int length2);
