// The message callback that the zip library calls to get the French text of
// one of its message codes.
#pragma once

extern "C" {

// Type 13 with a known code copies the code's text, with its closing zero,
// into `text` and returns 1; anything else returns -1 and leaves `text`
// untouched. Only the type, the code and the buffer are read.
int MessageDisplayZip(unsigned int type, unsigned int unused1, int code, int unused2, char* text, char* unused3,
                      void* unused4);

}  // extern "C"
