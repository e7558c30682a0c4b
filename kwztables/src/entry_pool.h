// The storage of one table's entries. Entries made one after the other lie
// side by side, so that a walk in key order over a table filled in key order
// (as a reader fills it) reads memory in order. Blocks come in chunks that
// double from one block up to kMaxChunk, so a table of a few entries costs
// about what separate allocations would; a freed block serves the next entry,
// and the chunks go back to the system with the table or when it is emptied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <new>

namespace kwz {

class TEntryPool final : public std::pmr::memory_resource {
 public:
  TEntryPool() = default;
  TEntryPool(const TEntryPool&) = delete;
  TEntryPool& operator=(const TEntryPool&) = delete;
  ~TEntryPool() override { release(); }

  // Gives every chunk back; only when no block is in use.
  void release() {
    while (chunks_ != nullptr) {
      Chunk* next = chunks_->next;
      ::operator delete(chunks_);
      chunks_ = next;
    }
    free_ = nullptr;
    at_ = end_ = nullptr;
    nextBlocks_ = 1;
  }

 private:
  static constexpr size_t kMaxChunk = 256;  // blocks
  static constexpr size_t kAlign = alignof(std::max_align_t);
  struct Chunk {
    Chunk* next;
  };
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kHeader = (sizeof(Chunk) + kAlign - 1) / kAlign * kAlign;

  // Entries have one size; the first request sets it, anything else is a plain allocation.
  bool pooled(size_t bytes, size_t alignment) {
    if (blockSize_ == 0 && bytes >= sizeof(FreeBlock)) blockSize_ = (bytes + kAlign - 1) / kAlign * kAlign;
    return bytes != 0 && (bytes + kAlign - 1) / kAlign * kAlign == blockSize_ && alignment <= kAlign;
  }

  void* do_allocate(size_t bytes, size_t alignment) override {
    if (!pooled(bytes, alignment)) return ::operator new(bytes, std::align_val_t(alignment));
    if (free_ != nullptr) {
      FreeBlock* block = free_;
      free_ = block->next;
      return block;
    }
    if (at_ == end_) {
      auto* chunk = static_cast<Chunk*>(::operator new(kHeader + nextBlocks_ * blockSize_));
      chunk->next = chunks_;
      chunks_ = chunk;
      at_ = reinterpret_cast<std::byte*>(chunk) + kHeader;
      end_ = at_ + nextBlocks_ * blockSize_;
      nextBlocks_ = std::min(nextBlocks_ * 2, kMaxChunk);
    }
    void* block = at_;
    at_ += blockSize_;
    return block;
  }

  void do_deallocate(void* p, size_t bytes, size_t alignment) override {
    if (!pooled(bytes, alignment)) {
      ::operator delete(p, std::align_val_t(alignment));
      return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = free_;
    free_ = block;
  }

  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  size_t blockSize_ = 0;
  size_t nextBlocks_ = 1;
  Chunk* chunks_ = nullptr;
  FreeBlock* free_ = nullptr;
  std::byte* at_ = nullptr;
  std::byte* end_ = nullptr;
};

}  // namespace kwz
