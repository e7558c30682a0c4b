// The zip library stand-in: packs every regular file matched by the item
// pattern (see matched_files.h) into the named archive with libzip.
//
// The archive is written through the file-output helper (a temporary file
// beside it, renamed over it once complete, or written in place where a
// rename cannot keep who may use it), so an older archive of the same name
// is replaced whole or not at all. Each file packed is read under its own
// lock (see locked_source.h), one at a time; the archive's lock is taken
// only once they are all read and let go, to check who may read the archive
// (see archive_access.h) and put it in place: no file's lock is waited for
// while another file's is held, whichever archives and folders other
// processes pack at the same time. Two processes writing one archive each put a whole
// one in place, the later one last. Entry names, Windows-1252 like every
// text of the system, are stored in UTF-8 with the UTF-8 flag, so every
// unzip reads them as written.
//
// Errors go through the caller's message callback: a folder or a file to
// pack that cannot be read, or whose lock is refused, is "cannot open a
// file" (44); an archive that cannot be written, or that would let someone
// read a file he may not read (an older archive whose owner may not, or
// whose access only its owner may narrow), is "cannot write the archive"
// (12). Either way an older archive is left as it was, and the reason goes
// to the standard error of this headless library.
#include "dzip32/dzip32.h"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive_access.h"
#include "failure.h"
#include "locked_source.h"
#include "matched_files.h"
#include "wyq/cp1252.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"

namespace {

// Reports `code` the way the library shows its errors: the caller's callback
// gives the text, which goes to the standard error of this headless library.
// A callback that throws gives no text.
int report(const DZipCommandBlock& block, int code) noexcept {
  if (block.messageCallback != nullptr) {
    char text[dzip32::kMessageBufferSize] = {};
    int filled = -1;
    try {
      filled = block.messageCallback(dzip32::kMessageText, 0, code, 0, text, nullptr, nullptr);
    } catch (...) {
      filled = -1;
    }
    if (filled == 1) {
      text[sizeof text - 1] = '\0';
      std::fprintf(stderr, "DZIP32: %s\n", text);
    }
  }
  return code;
}

// Tells why, then reports `code`.
int refuse(const DZipCommandBlock& block, int code, const char* why) noexcept {
  if (why != nullptr && *why != '\0') std::fprintf(stderr, "DZIP32: %s\n", why);
  return report(block, code);
}

// An archive being written by libzip, discarded unless closed.
struct ZipDiscard {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
using OpenZip = std::unique_ptr<zip_t, ZipDiscard>;

// What a failed zip_close says: the first file that could not be read, or
// memory running out there; else the archive could not be written.
int closeFailure(const DZipCommandBlock& block, const std::vector<std::unique_ptr<dzip32::LockedSource>>& sources) {
  for (const auto& source : sources) {
    switch (source->failure()) {
      case dzip32::LockedSource::Failure::kNone:
        continue;
      case dzip32::LockedSource::Failure::kRefused:
        return refuse(block, dzip32::kFileOpenError, source->reason().c_str());
      case dzip32::LockedSource::Failure::kMemory:
        return refuse(block, dzip32::kCannotWriteZip, "memory ran out while the archive was written");
    }
  }
  return report(block, dzip32::kCannotWriteZip);
}

// What the archive packs as it was read: the folders on the way to the
// files as found, the files as read. Throws wyq::file::Error for a file
// libzip did not read.
std::vector<dzip32::Packed> asRead(const std::vector<dzip32::Packed>& found,
                                   const std::vector<std::unique_ptr<dzip32::LockedSource>>& sources) {
  std::vector<dzip32::Packed> read;
  for (const dzip32::Packed& item : found) {
    if (item.bit != 4) read.push_back(item);
  }
  for (const auto& source : sources) {
    if (source->grants() == nullptr) throw wyq::file::Error(source->path() + " was not read", source->path(), EIO);
    read.push_back({source->path(), *source->grants(), 4});
  }
  return read;
}

int zipFiles(const DZipCommandBlock& block) {
  const std::string archive = block.zipFileName;
  const dzip32::ItemSpec spec = dzip32::SplitItemSpec(block.itemSpec);

  std::vector<std::string> names;
  if (!dzip32::MatchedFiles(spec, archive, names)) return report(block, dzip32::kFileOpenError);
  if (names.empty()) return 0;  // nothing to pack: no archive
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(spec.folder + "/" + name);

  std::string archiveFolder;
  try {
    archiveFolder = dzip32::ArchiveFolder(archive);
  } catch (const wyq::file::Error& e) {
    return refuse(block, dzip32::kCannotWriteZip, e.what());
  }
  std::vector<dzip32::Packed> packed;
  try {
    packed = dzip32::WhatIsPacked(archiveFolder, paths);
  } catch (const wyq::file::Error& e) {
    return refuse(block, dzip32::kFileOpenError, e.what());
  }
  wyq::file::Options options;
  std::optional<wyq::file::AtomicFile> output;
  try {
    options = dzip32::ArchiveOptions(archive, packed);
    output.emplace(archive, options);
  } catch (const wyq::file::Error& e) {
    return refuse(block, dzip32::kCannotWriteZip, e.what());
  }
  struct stat made {};
  if (fstat(output->fd(), &made) != 0) return refuse(block, dzip32::kCannotWriteZip, "cannot examine the archive");

  // Declared before the archive: libzip's sources use them until it is
  // discarded.
  std::vector<std::unique_ptr<dzip32::LockedSource>> sources;
  int error = 0;
  OpenZip zip(zip_open(output->path().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (zip == nullptr) return report(block, dzip32::kCannotOpenZip);

  for (size_t i = 0; i < names.size(); ++i) {
    const std::string entry = wyq::cp1252::ToUtf8(names[i]);
    sources.push_back(std::make_unique<dzip32::LockedSource>(paths[i]));
    zip_source_t* source = sources.back()->Make(zip_get_error(zip.get()));
    if (source == nullptr || zip_file_add(zip.get(), entry.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source != nullptr) zip_source_free(source);
      return report(block, dzip32::kFileOpenError);
    }
  }
  if (zip_close(zip.get()) != 0) return closeFailure(block, sources);
  zip.release();  // closed: libzip has let go of it
  // libzip replaced the temporary file by one of its own: it stays as
  // private as the temporary file until the commit gives it the access the
  // archive must have.
  try {
    if (chmod(output->path().c_str(), made.st_mode & 07777) != 0)
      dzip32::Fail("cannot set the permissions of", output->path(), errno);
    // Under the archive's lock until it is in place: the archive checked is
    // the one the write replaces, or none.
    const wyq::file::FileLock lock(archive, wyq::file::FileLock::Kind::Exclusive);
    dzip32::CheckArchiveReaders(archive, options, asRead(packed, sources));
    output->Commit();
  } catch (const wyq::file::Error& e) {
    return refuse(block, dzip32::kCannotWriteZip, e.what());
  }
  return 0;
}

}  // namespace

// Nothing is thrown to the caller: memory running out is "cannot write the
// archive", reported as the library's other errors are, and the archive is
// left as it was.
extern "C" int DZip32Ordinal1(DZipCommandBlock* block) {
  if (block == nullptr) return dzip32::kBadCommand;
  if (block->structSize != dzip32::kCommandBlockSize || block->command != dzip32::kCommandAdd ||
      block->zipFileName == nullptr || block->itemSpec == nullptr) {
    return report(*block, dzip32::kBadCommand);
  }
  try {
    return zipFiles(*block);
  } catch (...) {
    std::fputs("DZIP32: memory ran out while the archive was written\n", stderr);
    return report(*block, dzip32::kCannotWriteZip);
  }
}
