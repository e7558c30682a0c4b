#include "vrdscreens/zip_command.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <tuple>

#include "vrdscreens/zip_message.h"
#include "wyq/loader.h"
#include "wyq/trace.h"

namespace vrd::zip {
namespace {

// The option words of the slots at offsets 16 to 147, as the program always
// sets them.
constexpr uint32_t kOptionWords[33] = {
    0, 0, 0, 0, 0, 1, 5, 1,                    // offsets 16 to 44
    0, 0, 0, 0, 0, 1, 0, 1,                    // offsets 48 to 76
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              // offsets 80 to 116
    1,                                         // offset 120
    0, 0, 0, 0, 0, 0,                          // offsets 124 to 144
};

}  // namespace

void FillCommandBlock(DZipCommandBlock& block, const char* zipFileName, const char* itemSpec) {
  wyq::Trace trace("vrd::zip::FillCommandBlock", "block", &block, "zipFileName", zipFileName, "itemSpec", itemSpec);
  // The whole block first, padding included: no byte keeps an older value.
  std::memset(&block, 0, sizeof block);
  block.structSize = dzip32::kCommandBlockSize;
  block.command = dzip32::kCommandAdd;
  block.zipFileName = zipFileName;
  block.itemSpec = itemSpec;
  std::memcpy(block.optionWords, kOptionWords, sizeof kOptionWords);
  block.messageCallback = &MessageDisplayZip;
  block.option152 = 0;
  block.option156 = 0;
  block.option158 = 0;
  for (uint32_t& word : block.trailingWords) word = 0;
}

std::string FolderItemSpec(const std::string& folder) {
  std::string spec = folder;
  while (spec.size() > 1 && (spec.back() == '/' || spec.back() == '\\')) spec.pop_back();
  return spec + "/*.*";
}

namespace {

// What tells one file from the next at a path: none when no regular file is
// there. An archive written anew is another file, or the same one changed.
std::optional<std::tuple<dev_t, ino_t, time_t, long, off_t>> ArchiveIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return std::make_tuple(info.st_dev, info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size);
}

}  // namespace

bool ZipFiles(const std::string& zipFileName, const std::string& itemSpec) {
  wyq::Trace trace("vrd::zip::ZipFiles", "zipFileName", zipFileName, "itemSpec", itemSpec);
  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  if (library == nullptr) return trace.result(false);
  using ZipFunction = int (*)(DZipCommandBlock*);
  auto zip = reinterpret_cast<ZipFunction>(wyq::loader::Symbol(library, dzip32::kEntryName));
  if (zip == nullptr) {
    wyq::loader::Release(library);
    return trace.result(false);
  }
  DZipCommandBlock block;
  FillCommandBlock(block, zipFileName.c_str(), itemSpec.c_str());
  // The library reports its own errors through the callback; an archive
  // that is not there after the call, or is the one that was there before
  // (nothing matched, or it could not be written), is a failure all the same.
  const auto before = ArchiveIdentity(zipFileName);
  const int error = zip(&block);
  wyq::loader::Release(library);
  const auto after = ArchiveIdentity(zipFileName);
  return trace.result(error == 0 && after && after != before);
}

}  // namespace vrd::zip
