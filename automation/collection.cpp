#include "automation/collection.h"


namespace vexil::automation {

namespace {

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i. Invalid bytes
// stand for themselves, so folding never fails.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const unsigned char c = s[i];
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) { ++i; return 0xDC00 + c; }
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const unsigned char cc = s[i + k];
    if ((cc >> 6) != 2) { ++i; return 0xDC00 + c; }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp >= 0xDC80 && cp <= 0xDCFF) { out += static_cast<char>(cp - 0xDC00); return; }
  if (cp < 0x80) out += static_cast<char>(cp);
  else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
  else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t FoldCodePoint(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;    // Latin-1 capitals
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;  // Greek capitals
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;                  // Cyrillic capitals
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;                  // Cyrillic capitals with marks
  return cp;
}

}  // namespace

std::string Collection::FoldKey(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (size_t i = 0; i < key.size();) AppendUtf8(out, FoldCodePoint(NextCodePoint(key, i)));
  return out;
}

void Collection::Add(Variant item, std::optional<std::string_view> key) {
  std::optional<std::string> folded;
  if (key) {
    folded = FoldKey(*key);
    if (index_.count(*folded)) errors::Raise(errors::kDuplicateKey);
    index_.emplace(*folded, items_.size());
  }
  items_.push_back(std::move(item));
  keys_.push_back(std::move(folded));
}

const Variant& Collection::Item(int32_t index) const {
  if (index < 1 || index > Count()) errors::Raise(errors::kSubscriptOutOfRange);
  return items_[static_cast<size_t>(index - 1)];
}

const Variant& Collection::Item(std::string_view key) const { return items_[PositionOf(key)]; }

const Variant& Collection::ItemByVariant(const Variant& indexOrKey) const {
  if (indexOrKey.Type() == VariantType::String) return Item(std::string_view(indexOrKey.ToString()));
  if (indexOrKey.IsObject()) errors::Raise(errors::kTypeMismatch);
  return Item(indexOrKey.ToLong());
}

bool Collection::Contains(std::string_view key) const { return index_.count(FoldKey(key)) != 0; }

void Collection::Remove(int32_t index) {
  if (index < 1 || index > Count()) errors::Raise(errors::kSubscriptOutOfRange);
  RemoveAt(static_cast<size_t>(index - 1));
}

void Collection::Remove(std::string_view key) { RemoveAt(PositionOf(key)); }

void Collection::RemoveByVariant(const Variant& indexOrKey) {
  if (indexOrKey.Type() == VariantType::String) return Remove(std::string_view(indexOrKey.ToString()));
  if (indexOrKey.IsObject()) errors::Raise(errors::kTypeMismatch);
  Remove(indexOrKey.ToLong());
}

size_t Collection::PositionOf(std::string_view key) const {
  auto it = index_.find(FoldKey(key));
  if (it == index_.end()) errors::Raise(errors::kInvalidProcedureCall);
  return it->second;
}

void Collection::RemoveAt(size_t position) {
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(position));
  index_.clear();
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i]) index_.emplace(*keys_[i], i);
}

}  // namespace vexil::automation
