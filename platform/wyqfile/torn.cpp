#include "torn.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "copy_over.h"
#include "failure.h"

namespace wyq::file {
namespace {

off_t SizeOf(int fd, const std::string& what) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail("cannot examine", what, errno);
  return info.st_size;
}

// Whether the part of the new content [from, to) over the old one leaves
// the file of `size`, the new content before `freshUpTo`, the old one after
// `lastNotOld`: the new content over the old one before some place x of
// that part, the old one from x on, the file then of the old size, or of x
// where the new content went past it.
bool PartLeaves(off_t from, off_t to, off_t size, off_t oldSize, off_t freshUpTo, off_t lastNotOld) {
  if (size > oldSize) return from <= size && size <= to && freshUpTo >= size;
  if (size < oldSize) return false;
  return std::max(from, lastNotOld + 1) <= std::min({to, freshUpTo, oldSize});
}

}  // namespace

Holding WhatItHolds(int target, int old, int fresh, const Progress& progress, const std::string& name) {
  struct stat info {};
  if (::fstat(target, &info) != 0) Fail("cannot examine", name, errno);
  const off_t size = info.st_size;
  const off_t oldSize = SizeOf(old, "the kept copy of " + name);
  const off_t freshSize = fresh >= 0 ? SizeOf(fresh, "the new content of " + name) : -1;
  bool isOld = size == oldSize;
  bool isNew = size == freshSize;
  bool mixed = fresh >= 0;  // each byte the old one's or the new one's at its place
  off_t freshUpTo = -1;     // the first place that is not the new content's
  off_t lastNotOld = -1;    // the last place that is not the old content's
  constexpr size_t kChunk = 1 << 16;
  std::vector<char> there(kChunk), was(kChunk), now(kChunk);
  for (off_t at = 0; at < size; at += static_cast<off_t>(kChunk)) {
    const size_t got = ReadAt(target, there.data(), kChunk, at, name);
    if (got < std::min(kChunk, static_cast<size_t>(size - at))) return Holding::kOther;  // shrank meanwhile
    const size_t gotOld = ReadAt(old, was.data(), kChunk, at, name);
    const size_t gotNew = fresh >= 0 ? ReadAt(fresh, now.data(), kChunk, at, name) : 0;
    for (size_t i = 0; i < got; ++i) {
      const bool asOld = i < gotOld && was[i] == there[i];
      const bool asNew = i < gotNew && now[i] == there[i];
      const off_t place = at + static_cast<off_t>(i);
      if (!asOld) {
        isOld = false;
        lastNotOld = place;
      }
      if (!asNew) {
        isNew = false;
        if (freshUpTo < 0) freshUpTo = place;
      }
      mixed = mixed && (asOld || asNew);
    }
  }
  if (freshUpTo < 0) freshUpTo = size;
  if (isNew) return Holding::kNew;
  if (isOld) return Holding::kOld;
  if (fresh < 0) return Holding::kOther;  // nothing to tell what the write left
  switch (progress.phase) {
    case Progress::kCopying: {
      // Between two parts, a size or a modification time other than the
      // write told means another writer since; the same ones prove nothing
      // (a clock of a second or two), the bytes decide.
      const bool writing = progress.from < progress.to;
      if (!writing && (size != progress.size || info.st_mtim.tv_sec != progress.modified.tv_sec ||
                       info.st_mtim.tv_nsec != progress.modified.tv_nsec)) {
        return Holding::kOther;
      }
      const bool left = PartLeaves(progress.from, progress.to, size, oldSize, freshUpTo, lastNotOld);
      return left ? Holding::kLeftByTheWrite : Holding::kOther;
    }
    case Progress::kCutting: {
      // The whole new content, the old one's end after it until it is cut.
      const bool left = PartLeaves(freshSize, freshSize, size, oldSize, freshUpTo, lastNotOld);
      return left ? Holding::kLeftByTheWrite : Holding::kOther;
    }
    case Progress::kPuttingBack:
    case Progress::kLeft: {
      // Part put back: at each place the old byte or the new one.
      const bool left = mixed && std::min(oldSize, freshSize) <= size && size <= std::max(oldSize, freshSize);
      return left ? Holding::kLeftByTheWrite : Holding::kOther;
    }
    case Progress::kWhole: break;
  }
  return Holding::kOther;
}

}  // namespace wyq::file
