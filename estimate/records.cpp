/*
 * Bump allocation for records, and the interning of texts on top of it. A text is looked for first
 * among those met lately, then in the full map, and only then copied into the arena, its length
 * first. Map keys and recent entries are views of the arena's copy, so the pool may be used only
 * while those blocks live.
 */
#include "estimate/records.h"

#include <algorithm>

namespace vexil::estimate {

void* Arena::Allocate(size_t bytes, size_t align) {
  const size_t pad = next_ ? (align - reinterpret_cast<uintptr_t>(next_) % align) % align : 0;
  // A fresh block holds bytes + align and the padding is below align, so the second call fits at
  // once. What was left of the old block stays unused.
  if (!next_ || pad + bytes > left_) {
    const size_t size = std::max(kBlock, bytes + align);
    blocks_.push_back(std::unique_ptr<char[]>(new char[size]));
    next_ = blocks_.back().get();
    left_ = size;
    return Allocate(bytes, align);
  }
  char* at = next_ + pad;
  next_ = at + bytes;
  left_ -= pad + bytes;
  return at;
}

void Arena::Adopt(Arena&& other) {
  for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
  other.blocks_.clear();
  // Without this reset the other arena would go on handing out room in a block it no longer owns.
  other.next_ = nullptr;
  other.left_ = 0;
}

TextRef TextPool::Intern(std::string_view text) {
  size_t hash = text.size();
  if (text.size() >= 4) {
    uint32_t first, last;
    std::memcpy(&first, text.data(), sizeof first);
    std::memcpy(&last, text.data() + text.size() - sizeof last, sizeof last);
    hash = (hash * 0x9E3779B1u) ^ first ^ (size_t{last} * 0x85EBCA6Bu);
    hash ^= hash >> 15;
  } else {
    for (const char c : text) hash = hash * 31 + static_cast<unsigned char>(c);
  }
  Recent& recent = recent_[hash % kRecent];
  // The whole text is compared, so two texts sharing a slot cost only a look in the map.
  if (recent.stored && recent.text == text) return TextRef(recent.stored);
  if (const auto found = texts_.find(text); found != texts_.end()) {
    recent = {found->first, found->second};
    return TextRef(found->second);
  }
  const auto size = static_cast<uint32_t>(text.size());
  // Aligned as its length is, which leaves a pointer to it two low bits that are zero.
  auto* stored = static_cast<char*>(arena_.Allocate(sizeof size + text.size(), alignof(uint32_t)));
  std::memcpy(stored, &size, sizeof size);
  if (!text.empty()) std::memcpy(stored + sizeof size, text.data(), text.size());
  const std::string_view kept(stored + sizeof size, text.size());
  texts_.emplace(kept, stored);
  recent = {kept, stored};
  return TextRef(stored);
}

}  // namespace vexil::estimate
