// The system spell checker over Hunspell: language tags pick installed dictionaries (and no
// tag names a file outside them), a checked text lists each unknown word of letters with its
// offsets in UTF-16 units and the action "look at suggestions", and suggestions come from
// Hunspell. A dictionary in a legacy encoding checks words it can spell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ole.h"
#include "winapi/test_text.h"
#include "spellcheck.h"
#include "support/temp_folder.h"
#include "winerror.h"

namespace {

using winapi_test::narrow;

struct spelling_fixture : ::testing::Test {
  ISpellCheckerFactory* factory = nullptr;
  void SetUp() override {
    ASSERT_EQ(CoCreateInstance(CLSID_SpellCheckerFactory, nullptr, CLSCTX_INPROC_SERVER, IID_ISpellCheckerFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
  }
  void TearDown() override {
    if (factory) factory->Release();
  }
  ISpellChecker* checker(const char16_t* tag) {
    ISpellChecker* c = nullptr;
    return factory->CreateSpellChecker(tag, &c) == S_OK ? c : nullptr;
  }
  // "start+length:action" for each error.
  static std::vector<std::string> errors(ISpellChecker* c, const char16_t* text) {
    std::vector<std::string> out;
    IEnumSpellingError* list = nullptr;
    if (c->Check(text, &list) != S_OK) return {"Check failed"};
    for (ISpellingError* e = nullptr; list->Next(&e) == S_OK; e->Release()) {
      ULONG start = 0, length = 0;
      CORRECTIVE_ACTION action = CORRECTIVE_ACTION_NONE;
      LPWSTR replacement = nullptr;
      e->get_StartIndex(&start);
      e->get_Length(&length);
      e->get_CorrectiveAction(&action);
      e->get_Replacement(&replacement);
      out.push_back(std::to_string(start) + "+" + std::to_string(length) + ":" + std::to_string(action) +
                    narrow(replacement));
      CoTaskMemFree(replacement);
    }
    list->Release();
    return out;
  }
  static std::vector<std::string> suggestions(ISpellChecker* c, const char16_t* word) {
    std::vector<std::string> out;
    IEnumString* list = nullptr;
    if (c->Suggest(word, &list) != S_OK) return {"Suggest failed"};
    LPOLESTR s = nullptr;
    ULONG n = 0;
    while (list->Next(1, &s, &n) == S_OK && n == 1) {
      out.push_back(narrow(s));
      CoTaskMemFree(s);
    }
    list->Release();
    return out;
  }
};

using SpellCheckerFactory = spelling_fixture;

TEST_F(SpellCheckerFactory, TagsPickDictionaries) {
  struct row {
    const char16_t* tag;
    const char* language;  // null: no checker
  } rows[] = {
      {u"en-US", "en-US"}, {u"en-us", "en-US"}, {u"en_US", "en-US"}, {u"en", "en-US"}, {u"en-Latn-US", "en-US"},
      {u"xx-YY", nullptr}, {u"", nullptr}, {u"e", nullptr}, {u"../en_US", nullptr}, {u"en-US/../../etc", nullptr},
      {u"en US", nullptr},
  };
  for (const row& r : rows) {
    ISpellChecker* c = checker(r.tag);
    EXPECT_EQ(c != nullptr, r.language != nullptr) << narrow(r.tag);
    if (!c) continue;
    LPWSTR tag = nullptr;
    EXPECT_EQ(c->get_LanguageTag(&tag), S_OK);
    EXPECT_EQ(narrow(tag), r.language) << narrow(r.tag);
    CoTaskMemFree(tag);
    c->Release();
  }
  ISpellChecker* none = reinterpret_cast<ISpellChecker*>(1);
  EXPECT_EQ(factory->CreateSpellChecker(u"qq-QQ", &none), E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(factory->CreateSpellChecker(nullptr, &none), E_POINTER);
}

TEST_F(SpellCheckerFactory, ErrorsAreUnknownWordsOfLetters) {
  ISpellChecker* c = checker(u"en-US");
  ASSERT_TRUE(c);
  struct row {
    const char16_t* text;
    std::vector<std::string> errors;
  } rows[] = {
      {u"Ths is a smple text, don't worry.", {"0+3:1", "9+5:1"}},
      {u"Numbers 42 and 3.14 and punctuation ... are fine.", {}},
      {u"", {}},
      // Offsets count UTF-16 units: the emoji before the word takes two.
      {u"\U0001F600 wrld", {"3+4:1"}},
      // Ideographs are not words of letters.
      {u"\u65E5\u672C\u8A9E qwzx", {"4+4:1"}},
      {u"teh\nteh", {"0+3:1", "4+3:1"}},
  };
  for (const row& r : rows) EXPECT_EQ(errors(c, r.text), r.errors) << narrow(r.text);
  IEnumSpellingError* list = nullptr;
  EXPECT_EQ(c->Check(nullptr, &list), E_POINTER);
  c->Release();
}

TEST_F(SpellCheckerFactory, SuggestionsComeFromTheDictionary) {
  ISpellChecker* c = checker(u"en-US");
  ASSERT_TRUE(c);
  std::vector<std::string> found = suggestions(c, u"smple");
  EXPECT_NE(std::find(found.begin(), found.end(), "simple"), found.end());
  EXPECT_TRUE(suggestions(c, u"simple").empty());
  IEnumString* list = nullptr;
  EXPECT_EQ(c->Suggest(u"", &list), E_INVALIDARG);
  c->Release();
}

TEST_F(SpellCheckerFactory, LegacyEncodedDictionary) {
  // A Latin-1 dictionary of its own language, found through DICPATH, in a folder of this run's
  // own (suites of other build folders run beside this one).
  winapi_test::temp_folder made;
  const std::filesystem::path& folder = made.path();
  std::ofstream(folder / "xq_XQ.aff", std::ios::binary) << "SET ISO8859-1\n";
  std::ofstream(folder / "xq_XQ.dic", std::ios::binary) << "2\ncaf\xE9\nna\xEFve\n";
  const char* saved = std::getenv("DICPATH");
  std::string restore = saved ? saved : "";
  setenv("DICPATH", folder.c_str(), 1);
  ISpellChecker* c = checker(u"xq-XQ");
  if (saved) setenv("DICPATH", restore.c_str(), 1);
  else unsetenv("DICPATH");
  ASSERT_TRUE(c);
  // "cafe" is unknown and the euro sign has no Latin-1 form.
  EXPECT_EQ(errors(c, u"caf\u00E9 cafe na\u00EFve na\u00EFve\u20AC"), (std::vector<std::string>{"5+4:1"}));
  c->Release();
}

}  // namespace
