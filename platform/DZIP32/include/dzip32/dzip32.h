// Interface of the zip library "DZIP32.DLL": one function, taking the address
// of a command block that the caller fills completely before each call.
//
// The block below is its in-memory form: the archive name, the item
// pattern and the message callback are native pointers, so that on a 64-bit
// system the block is 208 bytes (the 188 bytes of 32-bit slots, the pointers
// twice as wide, and the padding before the callback and at the end). Its
// size field holds the block's real size; the words without a name are the
// library's options.
#pragma once

#include <cstdint>

extern "C" {

// Called with a message: type 13 asks for the text of `code` in `text`
// (a buffer of kDZipMessageBufferSize bytes); the result is 1 when the text
// was filled, -1 otherwise.
typedef int (*DZipMessageCallback)(unsigned int type, unsigned int unused1, int code, int unused2, char* text,
                                   char* unused3, void* unused4);

struct DZipCommandBlock {
  uint32_t structSize;            // the block's size: sizeof(DZipCommandBlock)
  uint32_t command;               // 4 packs the matched files into the archive
  const char* zipFileName;        // full path of the archive to write
  const char* itemSpec;           // a folder followed by "/*.*" (or another pattern)
  uint32_t optionWords[33];       // the 32-bit slots at offsets 16 to 147
  DZipMessageCallback messageCallback;  // the 32-bit slot at offset 148
  uint32_t option152;             // the slot at offset 152
  uint16_t option156;             // the 16-bit slot at offset 156
  uint16_t option158;             // the 16-bit slot at offset 158
  uint32_t trailingWords[7];      // the slots at offsets 160 to 187
};

// The library's one function (its ordinal 1). Returns 0 when the archive was
// written, otherwise the code of the error it reported through the callback.
int DZip32Ordinal1(DZipCommandBlock* block);

}  // extern "C"

namespace dzip32 {

constexpr uint32_t kCommandBlockSize = sizeof(DZipCommandBlock);
static_assert(sizeof(void*) != 8 || kCommandBlockSize == 208, "the 64-bit block");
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
