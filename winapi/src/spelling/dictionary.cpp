// Opening and asking Hunspell dictionaries. Tags are reduced to letters, digits and one
// separator before they name files, so no tag reaches outside the dictionary folders.
#include "spelling/dictionary.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "base/text.h"
#include "spelling/hunspell_calls.h"

namespace winapi::spelling {

namespace {

// A dictionary forgets what it was asked once it knows this many words.
constexpr size_t known_words_limit = 1 << 16;

// Only ASCII counts, whatever the locale, so a slash, a dot or an accented letter ends a subtag
// and split_tag then rejects the tag.
bool ascii_alnum(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// The narrowing to char loses nothing as long as the caller has checked the character with
// ascii_alnum.
char ascii_case(char16_t c, bool upper) {
  if (upper && c >= u'a' && c <= u'z') return char(c - u'a' + 'A');
  if (!upper && c >= u'A' && c <= u'Z') return char(c - u'A' + 'a');
  return char(c);
}

// "en-US" gives "en" and "US"; false for anything but 2 or 3 letters followed by subtags of
// letters and digits. The region is the first later subtag of two letters or three digits.
bool split_tag(std::u16string_view tag, std::string& language, std::string& region) {
  size_t i = 0;
  // Reads from the shared position i, appends the run with its case changed and returns the run's
  // length; i is left on the first character that does not belong.
  auto subtag = [&](std::string& out, bool upper) {
    size_t from = i;
    while (i < tag.size() && ascii_alnum(tag[i])) out += ascii_case(tag[i++], upper);
    return i - from;
  };
  size_t n = subtag(language, false);
  if (n < 2 || n > 3 || !std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return false;
  while (i < tag.size()) {
    if (tag[i] != u'-' && tag[i] != u'_') return false;
    ++i;
    std::string part;
    size_t length = subtag(part, true);
    // A length of 0 catches "en-" and "en--US".
    if (length == 0 || length > 8) return false;
    bool letters = std::all_of(part.begin(), part.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    bool digits = std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    // In "zh-Hant-TW" the four letters of "Hant" are passed over and "TW" becomes the region;
    // "es-419" gives "419".
    if (region.empty() && ((length == 2 && letters) || (length == 3 && digits))) region = part;
  }
  return true;
}

// Folders from DICPATH come before the system's, so a user's dictionary wins over an installed one
// of the same name.
std::vector<std::string> dictionary_folders() {
  std::vector<std::string> folders;
  if (const char* path = std::getenv("DICPATH")) {
    for (const char* at = path; *at;) {
      const char* end = std::strchr(at, ':');
      size_t length = end ? size_t(end - at) : std::strlen(at);
      if (length) folders.emplace_back(at, length);
      // Steps over the colon only when there is one, so the last part ends on the terminator.
      // "/a::/b" gives "/a" and "/b", the empty part being dropped.
      at += length + (end ? 1 : 0);
    }
  }
  folders.emplace_back("/usr/share/hunspell");
  folders.emplace_back("/usr/share/myspell");
  return folders;
}

// Hunspell needs both the affix file and the word list, so one without the other does not count.
bool has_files(const std::string& stem) {
  return access((stem + ".aff").c_str(), R_OK) == 0 && access((stem + ".dic").c_str(), R_OK) == 0;
}

// The first regional dictionary of the language in the folder, by name.
std::string first_regional(const std::string& folder, const std::string& language) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      // The 5 stands for "_" and ".dic", so at least one character must lie between them: for
      // "en", "en_US.dic" passes and "en_.dic" does not.
      if (name.size() > language.size() + 5 && name.compare(0, language.size() + 1, language + "_") == 0 &&
          name.compare(name.size() - 4, 4, ".dic") == 0)
        names.push_back(name.substr(0, name.size() - 4));
    }
    closedir(d);
  }
  // readdir gives names in no fixed order; sorting makes the choice the same on each run.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names)
    if (has_files(folder + "/" + n)) return folder + "/" + n;
  return {};
}

// The path of the dictionary's files without their extension, or empty.
std::string dictionary_stem(const std::string& language, const std::string& region) {
  std::string name = region.empty() ? language : language + "_" + region;
  // A tag without a region tries the plain name and then a regional one in each folder before
  // going to the next. A tag with a region accepts only its exact name: "en_US" does not fall back
  // to "en".
  for (const std::string& folder : dictionary_folders()) {
    if (has_files(folder + "/" + name)) return folder + "/" + name;
    if (region.empty())
      if (std::string found = first_regional(folder, language); !found.empty()) return found;
  }
  return {};
}

}  // namespace

// Takes over the handle, which the destructor destroys. A null converter_ means that text passes
// to and from Hunspell as UTF-8.
dictionary::dictionary(Hunhandle* handle, std::u16string tag) : handle_(handle), tag_(std::move(tag)) {
  const char* encoding = Hunspell_get_dic_encoding(handle_);
  if (encoding && std::strcmp(encoding, "UTF-8") != 0) {
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(encoding, &status);
    if (U_FAILURE(status)) converter_ = nullptr;
  }
}

dictionary::~dictionary() {
  if (converter_) ucnv_close(converter_);
  Hunspell_destroy(handle_);
}

// The caller holds lock_, since the converter and the scratch buffer passed as out are shared by
// all calls on this dictionary.
bool dictionary::encode(std::u16string_view word, std::string& out) {
  if (!converter_) {
    out = to_utf8(word);
    return true;
  }
  // Room for 4 bytes per UTF-16 unit and a terminator, so 3 units get 13 bytes; the string is cut
  // to the real length afterwards.
  out.resize(word.size() * 4 + 1);
  UErrorCode status = U_ZERO_ERROR;
  // Clears any state that an earlier conversion left in the converter.
  ucnv_reset(converter_);
  // A character the dictionary's encoding lacks makes the word unknown to it.
  ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  int32_t n = ucnv_fromUChars(converter_, out.data(), int32_t(out.size()), word.data(), int32_t(word.size()), &status);
  if (U_FAILURE(status)) return false;
  out.resize(size_t(n));
  return true;
}

// Needs lock_ held when there is a converter. Text that cannot be converted gives an empty string.
std::u16string dictionary::decode(const char* text) {
  if (!converter_) return to_utf16(text);
  std::u16string out(std::strlen(text) + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(converter_);
  int32_t n = ucnv_toUChars(converter_, out.data(), int32_t(out.size()), text, -1, &status);
  if (U_FAILURE(status)) return {};
  out.resize(size_t(n));
  return out;
}

// Answers are remembered under the encoded word, so Hunspell is asked only for words not yet
// known. A word that cannot be encoded is wrong without being remembered.
bool dictionary::correct(std::u16string_view word) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!encode(word, scratch_)) return false;
  auto found = known_.find(scratch_);
  if (found != known_.end()) return found->second;
  bool right = Hunspell_spell(handle_, scratch_.c_str()) != 0;
  // The whole memory is dropped at 65536 words, which bounds it without tracking which words are
  // old.
  if (known_.size() >= known_words_limit) known_.clear();
  known_.emplace(scratch_, right);
  return right;
}

std::vector<std::u16string> dictionary::suggest(std::u16string_view word) {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::u16string> out;
  if (!encode(word, scratch_)) return out;
  char** list = nullptr;
  int n = Hunspell_suggest(handle_, &list, scratch_.c_str());
  for (int i = 0; i < n; ++i) out.push_back(decode(list[i]));
  // The list belongs to Hunspell and goes back to it once decode has copied each suggestion.
  if (list) Hunspell_free_list(handle_, &list, n);
  return out;
}

void dictionary::forget_known_words() {
  std::lock_guard<std::mutex> guard(lock_);
  known_.clear();
}

namespace {

// Guards the map of opened dictionaries; each dictionary has its own lock for its words. Where
// both are needed, this one is taken first.
std::mutex opened_lock;
std::map<std::string, std::unique_ptr<dictionary>>& opened_dictionaries() {
  static std::map<std::string, std::unique_ptr<dictionary>> opened;
  return opened;
}

}  // namespace

void forget_known_words() {
  std::lock_guard<std::mutex> guard(opened_lock);
  // Null entries stand for languages that were looked for and not found.
  for (auto& [key, words] : opened_dictionaries())
    if (words) words->forget_known_words();
}

// The map keeps ownership, so the caller must not delete the result. Null means a malformed tag,
// no Hunspell or no dictionary.
dictionary* find_dictionary(std::u16string_view tag) {
  std::string language, region;
  if (!split_tag(tag, language, region) || !hunspell_loaded()) return nullptr;
  std::lock_guard<std::mutex> guard(opened_lock);
  auto& opened = opened_dictionaries();
  // Built from the reduced parts, so "en-US" and "EN_us" share the key "en_US", while plain "en"
  // has its own, "en_".
  std::string key = language + "_" + region;
  auto found = opened.find(key);
  if (found != opened.end()) return found->second.get();
  std::string stem = dictionary_stem(language, region);
  Hunhandle* handle = stem.empty() ? nullptr : Hunspell_create((stem + ".aff").c_str(), (stem + ".dic").c_str());
  // Named after the files found, not the tag asked for: "en" served by "/usr/share/hunspell/en_GB"
  // is named "en-GB".
  std::u16string name = to_utf16(stem.substr(stem.rfind('/') + 1));
  for (char16_t& c : name)
    if (c == u'_') c = u'-';
  auto made = handle ? std::make_unique<dictionary>(handle, std::move(name)) : nullptr;
  // A missing language is remembered too, so it is looked for once.
  return opened.emplace(key, std::move(made)).first->second.get();
}

}  // namespace winapi::spelling
