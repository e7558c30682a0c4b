// The data servers' reader on any bytes: the input is a serialised buffer
// read into a fresh map server. The reader gets no length and trusts the
// buffer to hold what it says, so an input is read only when it does: its
// counts and lengths are first followed here, as the format gives them, to
// the point where the reader stops (the end, or content it refuses), within
// the input. A refusal leaves the server empty; what is accepted serialises
// again, in as many bytes as the size function gives, and reads back to the
// same buffer.
#include <cstring>
#include <vector>

#include "kwztables/kwztables.h"
#include "support/fuzz_target.h"

namespace {

// Follows the format over `size` bytes: false when what the buffer says runs
// past them. Content the reader refuses ends the walk there (true): the
// reader reads no further either.
class Extent {
 public:
  Extent(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Holds() { return take(16) && block(0); }

 private:
  bool take(size_t n) {
    if (size_ - at_ < n) return false;
    at_ += n;
    return true;
  }
  template <typename T>
  bool number(T& value) {
    if (size_ - at_ < sizeof(T)) return false;
    std::memcpy(&value, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  // A 16-bit length and its bytes; `refused` when the length is negative.
  bool counted(bool& refused) {
    int16_t n = 0;
    if (!number(n)) return false;
    refused = n < 0;
    return refused || take(static_cast<size_t>(n));
  }
  bool block(int depth) {
    int32_t count = 0;
    if (!take(32) || !number(count)) return false;
    if (count < 0) return stop();
    for (int32_t i = 0; i < count && !stopped_; ++i) {
      if (!entry(depth)) return false;
    }
    return true;
  }
  bool entry(int depth) {
    uint8_t keyType = 0;
    bool refused = false;
    if (!number(keyType)) return false;
    if (keyType == 2) {
      if (!counted(refused)) return false;
      if (refused) return stop();
    } else if (!take(4)) {
      return false;
    }
    int16_t code = 0;
    if (!number(code)) return false;
    switch (code) {
      case 0: case 9: case 11: return true;
      case 1: case 2: return take(2);
      case 3: case 4: case 5: return take(4);
      case 6: return take(8);
      case 7: return take(10);
      case 8: case 10:
        if (!counted(refused)) return false;
        return refused ? stop() : true;
      case 12: return depth + 1 > 64 ? stop() : block(depth + 1);
      default: return stop();
    }
  }
  bool stop() {
    stopped_ = true;
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool stopped_ = false;
};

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

int32_t Read(IFullDataServer* server, std::vector<uint8_t> bytes) { return UnserializeKwzbase(server, bytes.data()); }

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  if (!Extent(data, size).Holds()) return;
  IFullDataServer* server = NewMap();
  if (Read(server, std::vector<uint8_t>(data, data + size)) < 0) {
    if (Count(server) != 0) Fail("a refused buffer changed the server");
  } else {
    const std::vector<uint8_t> once = Serialise(server);
    if (once.empty()) {
      server->Release();
      return;
    }
    IFullDataServer* again = NewMap();
    if (Read(again, once) < 0) Fail("a written buffer is refused");
    if (Serialise(again) != once) Fail("a written buffer reads back different");
    again->Release();
  }
  server->Release();
}
