#include "archive_access.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <set>

#include "failure.h"
#include "readers.h"
#include "wyqfile/names.h"

namespace dzip32 {
namespace {

using wyq::file::FolderOf;

// The path from the root with every link followed. Throws wyq::file::Error.
std::string RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (real == nullptr) {
    if (errno == ENOMEM) throw std::bad_alloc();
    Fail("cannot find", path, errno);
  }
  return real.get();
}

// The folders that lead from `from` to `folder` (both from the root, links
// followed), `folder` last: those past the last one the two paths share.
std::vector<std::string> FoldersPast(const std::string& from, const std::string& folder) {
  const std::string root = from == "/" ? std::string() : from;
  if (folder != from && folder.compare(0, root.size() + 1, root + "/") != 0) {
    return FoldersPast(FolderOf(from), folder);
  }
  std::vector<std::string> past;
  if (folder == from) return past;
  for (auto at = folder.find('/', root.size() + 1); at != std::string::npos; at = folder.find('/', at + 1))
    past.push_back(folder.substr(0, at));
  past.push_back(folder);
  return past;
}

// Throws when one of `readers` may not use one of `packed` as it must.
void MayAll(const std::string& archive, const Readers& readers, const std::vector<Packed>& packed) {
  std::string who;
  for (const Packed& item : packed) {
    if (readers.MayAll(item.grants, item.bit, &who)) continue;
    throw wyq::file::Error(archive + " may be read by " + who + ", who may not " +
                               (item.bit == 4 ? "read " : "search ") + item.path + ": it is left as it was",
                           archive, EACCES);
  }
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool AllMay(const Readers& readers, const std::vector<Packed>& packed) {
  for (const Packed& item : packed) {
    if (!readers.MayAll(item.grants, item.bit)) return false;
  }
  return true;
}

template <typename Id>
bool Holds(const std::vector<Id>& ids, unsigned id) {
  return std::find(ids.begin(), ids.end(), static_cast<Id>(id)) != ids.end();
}

// What must be taken away from the archive there, which grants `grants`, so
// that none of its readers but its owner may read it who may not use each
// of `packed`.
wyq::file::Narrowing NarrowingOf(const Grants& grants, const std::vector<Packed>& packed) {
  const Readers readers = Readers::Of(grants);
  wyq::file::Narrowing narrowing;
  for (const Readers::Reader& reader : readers.all()) {
    const bool mayAll = std::all_of(packed.begin(), packed.end(),
                                    [&](const Packed& item) { return readers.May(reader, item.grants, item.bit); });
    if (mayAll) continue;
    switch (reader.entry) {
      case Readers::Entry::kOwner: break;
      case Readers::Entry::kNamedUser:
        if (!Holds(narrowing.users, reader.id)) narrowing.users.push_back(reader.id);
        break;
      case Readers::Entry::kGroup: narrowing.group = true; break;
      case Readers::Entry::kNamedGroup:
        if (!Holds(narrowing.groups, reader.id)) narrowing.groups.push_back(reader.id);
        break;
      case Readers::Entry::kOthers: narrowing.others = true; break;
    }
  }
  return narrowing;
}

// What the archive there, which grants `grants`, grants once the file
// helper wrote it with `options`.
Grants Kept(Grants grants, const wyq::file::Options& options) {
  const bool own = options.access == wyq::file::Access::Private;
  const wyq::file::Narrowing& narrowing = options.narrowing;
  if (own || narrowing.group) grants.groupBits = 0;
  if (own || narrowing.others) grants.otherBits = 0;
  for (auto& [user, bits] : grants.users) {
    if (own || Holds(narrowing.users, user)) bits = 0;
  }
  for (auto& [group, bits] : grants.groups) {
    if (own || Holds(narrowing.groups, group)) bits = 0;
  }
  return grants;
}

}  // namespace

std::string ArchiveFolder(const std::string& archive) {
  return RealPath(FolderOf(wyq::file::ReplacedFile(archive)));
}

std::vector<Packed> WhatIsPacked(const std::string& archiveFolder, const std::vector<std::string>& sources) {
  std::vector<Packed> packed;
  std::set<std::string> folders;
  for (const std::string& source : sources) {
    const std::string real = RealPath(source);
    for (const std::string& folder : FoldersPast(archiveFolder, FolderOf(real))) {
      if (folders.insert(folder).second) packed.push_back({folder, Grants::OfPath(folder), 1});
    }
    packed.push_back({source, Grants::OfPath(real), 4});
  }
  return packed;
}

wyq::file::Options ArchiveOptions(const std::string& archive, const std::vector<Packed>& packed) {
  const std::string target = wyq::file::ReplacedFile(archive);
  // What a new one may grant (also where the one there goes meanwhile).
  unsigned atMost = 0600;
  for (const unsigned tried : {0666u, 0660u}) {
    if (AllMay(Readers::OfNewFile(FolderOf(target), tried), packed)) {
      atMost = tried;
      break;
    }
  }
  wyq::file::Options options{atMost == 0600 ? wyq::file::Access::Private : wyq::file::Access::Shared, false, atMost};
  if (IsFile(target)) {
    const Grants there = Grants::OfPath(target);
    options.access = wyq::file::Access::Shared;
    options.narrowing = NarrowingOf(there, packed);
    // Its owner keeps his part.
    MayAll(target, Readers::Of(Kept(there, options)), packed);
  }
  return options;
}

void CheckArchiveReaders(const std::string& archive, const wyq::file::Options& options,
                         const std::vector<Packed>& packed) {
  const std::string target = wyq::file::ReplacedFile(archive);
  if (IsFile(target)) {
    MayAll(target, Readers::Of(Kept(Grants::OfPath(target), options)), packed);
  } else if (options.access == wyq::file::Access::Shared) {
    MayAll(target, Readers::OfNewFile(FolderOf(target), options.new_file_at_most), packed);
  }
}

}  // namespace dzip32
