// The zip library stand-in: packs every regular file matched by the item
// pattern into the named archive with libzip. The archive is written through
// the file-output helper (a temporary file beside it, renamed over it once
// complete), so an older archive of the same name is replaced whole or not
// at all. Entry names, Windows-1252 like every text of the system, are
// stored in UTF-8 with the UTF-8 flag, so every unzip reads them as written.
// The archive is no more readable than what it packs: when one packed file
// is closed to other users, so is the archive (0600).
#include "dzip32/dzip32.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wyq/cp1252.h"
#include "wyqfile/atomic_file.h"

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

// An archive being written by libzip, discarded unless closed.
struct ZipDiscard {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
using OpenZip = std::unique_ptr<zip_t, ZipDiscard>;

struct ItemSpec {
  std::string folder;
  std::string pattern;
};

ItemSpec splitItemSpec(const std::string& spec) {
  const auto cut = spec.find_last_of("/\\");
  if (cut == std::string::npos) return {".", spec};
  return {cut == 0 ? std::string("/") : spec.substr(0, cut), spec.substr(cut + 1)};
}

// "*.*" matches every file, with or without a dot in its name.
bool matches(const std::string& pattern, const std::string& name) {
  return pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The regular files of the folder matched by the pattern, by name; the archive
// itself is never packed into itself. `shared` stays true while every file
// is readable by group and others.
bool matchedFiles(const ItemSpec& spec, const std::string& archive, std::vector<std::string>& names,
                  bool& shared) {
  struct Close {
    void operator()(DIR* dir) const { closedir(dir); }
  };
  const std::unique_ptr<DIR, Close> dir(opendir(spec.folder.c_str()));
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !matches(spec.pattern, name)) continue;
    const std::string path = spec.folder + "/" + name;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || sameFile(path, archive)) continue;
    names.push_back(name);
    if ((st.st_mode & (S_IRGRP | S_IROTH)) != (S_IRGRP | S_IROTH)) shared = false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace

namespace {

int zipFiles(const DZipCommandBlock* block) {
  const std::string archive = block->zipFileName;
  const ItemSpec spec = splitItemSpec(block->itemSpec);

  std::vector<std::string> names;
  bool shared = true;
  if (!matchedFiles(spec, archive, names, shared)) return report(*block, dzip32::kFileOpenError);
  if (names.empty()) return 0;  // nothing to pack: no archive

  std::optional<wyq::file::AtomicFile> output;
  try {
    output.emplace(archive, wyq::file::Options{shared ? wyq::file::Access::Shared : wyq::file::Access::Private});
  } catch (const wyq::file::Error& e) {
    std::fprintf(stderr, "DZIP32: %s\n", e.what());
    return report(*block, dzip32::kCannotWriteZip);
  }
  struct stat made {};
  fstat(output->fd(), &made);

  int error = 0;
  OpenZip zip(zip_open(output->path().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (zip == nullptr) return report(*block, dzip32::kCannotOpenZip);

  for (const std::string& name : names) {
    const std::string path = spec.folder + "/" + name;
    const std::string entry = wyq::cp1252::ToUtf8(name);
    zip_source_t* source = zip_source_file(zip.get(), path.c_str(), 0, -1);
    if (source == nullptr || zip_file_add(zip.get(), entry.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source != nullptr) zip_source_free(source);
      return report(*block, dzip32::kFileOpenError);
    }
  }
  if (zip_close(zip.get()) != 0) return report(*block, dzip32::kCannotWriteZip);
  zip.release();  // closed: libzip has let go of it
  // libzip replaced the temporary file by one of its own: it stays as
  // private as the temporary file until the commit gives it the access the
  // archive must have.
  try {
    if (chmod(output->path().c_str(), made.st_mode & 07777) != 0)
      throw wyq::file::Error("cannot set the permissions of " + output->path(), output->path(), errno);
    output->Commit();
  } catch (const wyq::file::Error& e) {
    std::fprintf(stderr, "DZIP32: %s\n", e.what());
    return report(*block, dzip32::kCannotWriteZip);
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
    return zipFiles(block);
  } catch (...) {
    std::fputs("DZIP32: memory ran out while the archive was written\n", stderr);
    return report(*block, dzip32::kCannotWriteZip);
  }
}
