// Interface of the zip library "DZIP32.DLL": one function, taking the address
// of a command block that the caller fills completely before each call.
//
// The block below is its in-memory form: the archive name, the item
// pattern and the message callback are native pointers. The 188-byte
// little-endian layout with 32-bit slots is what the caller knows as the
// block's size; the words without a name are the library's options.
#pragma once

#include <cstdint>

extern "C" {

// Called with a message: type 13 asks for the text of `code` in `text`
// (a buffer of kDZipMessageBufferSize bytes); the result is 1 when the text
// was filled, -1 otherwise.
typedef int (*DZipMessageCallback)(unsigned int type, unsigned int unused1, int code, int unused2, char* text,
                                   char* unused3, void* unused4);

struct DZipCommandBlock {
  uint32_t structSize;            // offset 0: 188
  uint32_t command;               // offset 4: 4 packs the matched files into the archive
  const char* zipFileName;        // offset 8: full path of the archive to write
  const char* itemSpec;           // offset 12: a folder followed by "/*.*" (or another pattern)
  uint32_t optionWords[33];       // offsets 16 to 147
  DZipMessageCallback messageCallback;  // offset 148
  uint32_t option152;             // offset 152
  uint16_t option156;             // offset 156, 16-bit
  uint16_t option158;             // offset 158, 16-bit
  uint32_t trailingWords[7];      // offsets 160 to 187
};

// The library's one function (its ordinal 1). Returns 0 when the archive was
// written, otherwise the code of the error it reported through the callback.
int DZip32Ordinal1(DZipCommandBlock* block);

}  // extern "C"

namespace dzip32 {

constexpr uint32_t kCommandBlockSize = 188;
constexpr uint32_t kCommandAdd = 4;
constexpr unsigned int kMessageText = 13;
constexpr int kMessageBufferSize = 256;
// The exported name of the function that the library's ordinal 1 designates.
constexpr const char kEntryName[] = "DZip32Ordinal1";

// Message codes the library reports.
constexpr int kCannotOpenZip = 10;
constexpr int kCannotWriteZip = 12;
constexpr int kFileOpenError = 44;
constexpr int kBadCommand = 56;

}  // namespace dzip32
