// The Hunspell dictionaries of the spell checker, one per installed language, opened on first
// use and kept for the process: every checker of a language shares its dictionary. A
// dictionary answers one caller at a time and remembers the words it was asked about.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <unicode/ucnv.h>

struct Hunhandle;

namespace winapi::spelling {

class dictionary {
 public:
  dictionary(Hunhandle* handle, std::u16string tag);
  ~dictionary();
  dictionary(const dictionary&) = delete;
  dictionary& operator=(const dictionary&) = delete;

  const std::u16string& tag() const { return tag_; }
  // Whether the word (UTF-16) is spelled right.
  bool correct(std::u16string_view word);
  // Hunspell's proposals, best first.
  std::vector<std::u16string> suggest(std::u16string_view word);
  void forget_known_words();

 private:
  // The word in the dictionary's own encoding; false when it has no such characters.
  bool encode(std::u16string_view word, std::string& out);
  std::u16string decode(const char* text);

  Hunhandle* handle_;
  std::u16string tag_;
  // Null for a UTF-8 dictionary.
  UConverter* converter_ = nullptr;
  std::mutex lock_;
  std::unordered_map<std::string, bool> known_;
  std::string scratch_;
};

// The dictionary of a language tag ("en-US", "en_us", "en"): the files LANG_REGION.aff and
// .dic of the first folder of $DICPATH (colon-separated), /usr/share/hunspell and
// /usr/share/myspell that has them; without a region the language's own files, else its first
// regional ones. Null for a malformed tag or a language without a dictionary.
dictionary* find_dictionary(std::u16string_view tag);
// Every open dictionary forgets the words it knows (testing).
void forget_known_words();

}  // namespace winapi::spelling
