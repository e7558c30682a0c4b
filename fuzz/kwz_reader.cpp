// The data servers' checked reader: the input is a serialised buffer read
// into a fresh map server. A refusal leaves the server empty; what is
// accepted serialises again, in as many bytes as the size function gives,
// and reads back to the same buffer.
#include <cstring>
#include <vector>

#include "kwztables/kwztables.h"
#include "support/fuzz_target.h"

namespace {

IFullDataServer* NewMap() {
  void* out = nullptr;
  make_NewFullDataServer(kwz::IID_IFullDataServer, &out);
  if (out == nullptr) fuzz::Fail("no map server");
  return static_cast<IFullDataServer*>(static_cast<IUnknown*>(out));
}

int32_t Count(IReadOnlyDataServer* server) {
  int32_t n = -1;
  server->GetCount(&n);
  return n;
}

std::vector<uint8_t> Serialise(IFullDataServer* server) {
  const int32_t size = SerializeKwzbaseSize(server);
  if (size <= 0) return {};  // holds a text too long for the format
  std::vector<uint8_t> bytes(static_cast<size_t>(size), 0xEE);
  GUID tag{};
  // The size asked for is one byte more than the writer writes.
  if (SerializeKwzbase(server, tag, bytes.data()) != size - 1) fuzz::Fail("the size given is not the size written + 1");
  if (bytes.back() != 0xEE) fuzz::Fail("the last byte of the buffer was written");
  bytes.pop_back();
  return bytes;
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  IFullDataServer* server = NewMap();
  if (UnserializeKwzbaseChecked(server, data, size) < 0) {
    if (Count(server) != 0) Fail("a refused buffer changed the server");
  } else {
    const std::vector<uint8_t> once = Serialise(server);
    if (once.empty()) {
      server->Release();
      return;
    }
    IFullDataServer* again = NewMap();
    if (UnserializeKwzbaseChecked(again, once.data(), once.size()) < 0) Fail("a written buffer is refused");
    if (Serialise(again) != once) Fail("a written buffer reads back different");
    again->Release();
  }
  server->Release();
}
