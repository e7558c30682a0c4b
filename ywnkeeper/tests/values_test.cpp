// Typed values, the two slots, the value-selection mode and the modifiable flag.
#include <cstring>
#include <functional>

#include "registry_fixture.h"

namespace ywn::test {
namespace {

// Checks how the registry stores, types, sizes and returns values, with each test driving the
// fixture's reg object through its public calls. Write and Read map a type code to the matching
// typed call, so the matrix test can cross a stored type with a used one. The selection mode
// persists in reg from one call to the next, so the same path can read differently after
// SelectValue or SelectDefaultValue. Tests therefore set the mode before the calls that depend on
// it.
class ValuesTest : public RegistryTest {
 protected:
  // One typed write of each type, on DN_SETUP.
  int32_t Write(int32_t type, const char* path) {
    // Static, so the address handed to SetDataPointer stays valid after Write returns.
    static int marker;
    static const unsigned char block[3] = {1, 2, 3};
    switch (type) {
      case DR_INTEGER: return reg->SetDataInteger(DN_SETUP_HANDLE, path, 7);
      case DR_FLOAT: return reg->SetDataFloat(DN_SETUP_HANDLE, path, 1.5);
      case DR_CURRENCY: return reg->SetDataCurrency(DN_SETUP_HANDLE, path, 2.5);
      case DR_DATE: return reg->SetDataDate(DN_SETUP_HANDLE, path, 20240131);
      case DR_BOOLEAN: return reg->SetDataBoolean(DN_SETUP_HANDLE, path, true);
      case DR_RATE: return reg->SetDataRate(DN_SETUP_HANDLE, path, 0.25);
      case DR_STRING: return reg->SetDataString(DN_SETUP_HANDLE, path, "texte");
      case DR_BINARY: return reg->SetDataBinary(DN_SETUP_HANDLE, path, block, sizeof block);
      case DR_POINTER: return reg->SetDataPointer(DN_SETUP_HANDLE, path, &marker);
      default: return -1;
    }
  }
  // One typed read of each type.
  int32_t Read(int32_t type, const char* path) {
    int32_t whole = 0;
    double real = 0;
    bool flag = false;
    // Both buffers exceed what Write stores, 6 bytes for "texte" with its terminator and 3 for the
    // block, so a failed read can't come from lack of room.
    char text[64];
    unsigned char block[8];
    void* pointer = nullptr;
    switch (type) {
      case DR_INTEGER: return reg->GetDataInteger(DN_SETUP_HANDLE, path, &whole);
      case DR_FLOAT: return reg->GetDataFloat(DN_SETUP_HANDLE, path, &real);
      case DR_CURRENCY: return reg->GetDataCurrency(DN_SETUP_HANDLE, path, &real);
      case DR_DATE: return reg->GetDataDate(DN_SETUP_HANDLE, path, &whole);
      case DR_BOOLEAN: return reg->GetDataBoolean(DN_SETUP_HANDLE, path, &flag);
      case DR_RATE: return reg->GetDataRate(DN_SETUP_HANDLE, path, &real);
      case DR_STRING: return reg->GetDataString(DN_SETUP_HANDLE, path, text, sizeof text);
      case DR_BINARY: return reg->GetDataBinary(DN_SETUP_HANDLE, path, block, sizeof block);
      case DR_POINTER: return reg->GetDataPointer(DN_SETUP_HANDLE, path, &pointer);
      default: return -1;
    }
  }
};

// Every type against every other, in both modes, modifiable or not.
TEST_F(ValuesTest, TypedWriteAndReadMatrix) {
  // Walks the type codes as consecutive integers; a code in the range without a case in Write
  // would return -1 and stop the test at the first ASSERT.
  for (int32_t stored = DR_INTEGER; stored <= DR_POINTER; ++stored) {
    for (int32_t used = DR_INTEGER; used <= DR_POINTER; ++used) {
      for (bool modifiable : {true, false}) {
        for (bool valueSelected : {true, false}) {
          // One fresh key per combination, since a key left typed by an earlier pass would reject
          // the initial write. Stored 1, used 2, modifiable and default mode would give "K1_2_10".
          const std::string path = "K" + std::to_string(stored) + "_" + std::to_string(used) + "_" +
                                   std::to_string(modifiable) + std::to_string(valueSelected);
          SCOPED_TRACE(path);
          // The previous pass may have left the default mode selected.
          reg->SelectValue();
          ASSERT_EQ(Write(stored, path.c_str()), YWN_OK);
          ASSERT_EQ(reg->SetDataModify(DN_SETUP_HANDLE, path.c_str(), modifiable), YWN_OK);
          if (!valueSelected) reg->SelectDefaultValue();
          // The type check outranks the modifiable flag: a wrong type on a locked key reports
          // YWN_WRONG_TYPE_WRITE, not YWN_NOT_MODIFIABLE.
          const int32_t expectedWrite =
              used != stored ? YWN_WRONG_TYPE_WRITE : (modifiable ? YWN_OK : YWN_NOT_MODIFIABLE);
          EXPECT_EQ(Write(used, path.c_str()), expectedWrite);
          // Reading depends on the type alone, so neither the lock nor the mode changes this
          // result.
          EXPECT_EQ(Read(used, path.c_str()), used == stored ? YWN_OK : YWN_WRONG_TYPE_READ);
          int32_t type = -1;
          // A refused write must leave the stored type as it was.
          EXPECT_EQ(reg->GetTypeData(DN_SETUP_HANDLE, path.c_str(), &type), YWN_OK);
          EXPECT_EQ(type, stored);
        }
      }
    }
  }
  // The last pass ends in default mode.
  reg->SelectValue();
}

TEST_F(ValuesTest, KeyWithoutValue) {
  int32_t h = -1, value = 5, type = -1, size = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Vide", &h), YWN_OK);
  // The empty path designates the key behind h itself. The failed read leaves the caller's integer
  // at 5.
  EXPECT_EQ(reg->GetDataInteger(h, "", &value), YWN_WRONG_TYPE_READ);
  EXPECT_EQ(value, 5);
  reg->GetTypeData(h, "", &type);
  reg->GetSizeData(h, "", &size);
  EXPECT_EQ(type, DR_NONE);
  EXPECT_EQ(size, 0);
  // Even a key that is not modifiable takes its first value; it keeps no default.
  ASSERT_EQ(reg->SetDataModify(h, "", false), YWN_OK);
  // The lock applies only once the key holds a value.
  ASSERT_EQ(reg->SetDataString(h, "", "premier"), YWN_OK);
  reg->SelectDefaultValue();
  EXPECT_EQ(ReadString(h, ""), "premier");  // a non-modifiable key always reads "Valeur"
  reg->SelectValue();
  ASSERT_EQ(reg->SetDataModify(h, "", true), YWN_OK);
  reg->SelectDefaultValue();
  EXPECT_EQ(ReadString(h, ""), "premier");  // made modifiable again: "Valeur" copied
}

TEST_F(ValuesTest, TwoSlotsUnderTheSelectionMode) {
  // The first write to an untyped key fills both slots, which is why the default mode also reads 7
  // below.
  ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "A/B", 7), YWN_OK);
  EXPECT_EQ(reg->GetFirstError(), YWN_OK);  // the failed open before the creation is forgotten
  reg->SelectDefaultValue();
  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "A/B"), 7);
  // With both slots filled, a write touches the selected one only: the default becomes 9 while the
  // value stays 7.
  ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "A/B", 9), YWN_OK);
  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "A/B"), 9);
  bool valueSelected = true;
  reg->IsValueSelected(&valueSelected);
  EXPECT_FALSE(valueSelected);
  reg->SelectValue();
  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "A/B"), 7);

  // Locking makes the default slot's 9 unreachable: the default mode reads 7 again further down.
  ASSERT_EQ(reg->SetDataModify(DN_SETUP_HANDLE, "A/B", false), YWN_OK);
  EXPECT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "A/B", 11), YWN_NOT_MODIFIABLE);
  reg->SelectDefaultValue();
  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "A/B"), 7);
  bool modifiable = true;
  EXPECT_EQ(reg->GetDataModify(DN_SETUP_HANDLE, "A/B", &modifiable), YWN_OK);
  EXPECT_FALSE(modifiable);

  // RemoveData resets the key: no type, modifiable, any type accepted again.
  ASSERT_EQ(reg->RemoveData(DN_SETUP_HANDLE, "A/B"), YWN_OK);
  reg->SelectValue();
  // The key held an integer, so accepting a string proves that its type was cleared.
  EXPECT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "A/B", "x"), YWN_OK);
  EXPECT_EQ(reg->GetDataModify(DN_SETUP_HANDLE, "A/B", &modifiable), YWN_OK);
  EXPECT_TRUE(modifiable);
}

TEST_F(ValuesTest, SizesReported) {
  static int marker;
  const unsigned char block[5] = {0, 1, 2, 3, 4};
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Vide", ""), YWN_OK);
  // A null string is stored like an empty one, with type DR_STRING and size 1.
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Nul", nullptr), YWN_OK);
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Texte", "abc"), YWN_OK);
  ASSERT_EQ(reg->SetDataBinary(DN_SETUP_HANDLE, "Bloc", block, sizeof block), YWN_OK);
  // A zero-length block still gives the key its type, unlike a key that was never written.
  ASSERT_EQ(reg->SetDataBinary(DN_SETUP_HANDLE, "BlocVide", block, 0), YWN_OK);
  ASSERT_EQ(reg->SetDataPointer(DN_SETUP_HANDLE, "Pointeur", &marker), YWN_OK);
  ASSERT_EQ(reg->SetDataBoolean(DN_SETUP_HANDLE, "Booleen", false), YWN_OK);
  ASSERT_EQ(reg->SetDataRate(DN_SETUP_HANDLE, "Taux", 0.5), YWN_OK);
  ASSERT_EQ(reg->SetDataDate(DN_SETUP_HANDLE, "Date", 20240101), YWN_OK);
  // String sizes count the terminator, so "abc" gives 4 and "" gives 1; binary sizes are the bare
  // byte count.
  const struct {
    const char* path;
    int32_t type;
    int32_t size;
  } cases[] = {
      {"Vide", DR_STRING, 1},     {"Nul", DR_STRING, 1},   {"Texte", DR_STRING, 4},
      {"Bloc", DR_BINARY, 5},     {"BlocVide", DR_BINARY, 0},
      {"Pointeur", DR_POINTER, static_cast<int32_t>(sizeof(void*))},
      {"Booleen", DR_BOOLEAN, 1}, {"Taux", DR_RATE, 8},    {"Date", DR_DATE, 4},
  };
  for (const auto& c : cases) {
    int32_t type = -1, size = -1;
    EXPECT_EQ(reg->GetTypeData(DN_SETUP_HANDLE, c.path, &type), YWN_OK);
    EXPECT_EQ(reg->GetSizeData(DN_SETUP_HANDLE, c.path, &size), YWN_OK);
    EXPECT_EQ(type, c.type) << c.path;
    EXPECT_EQ(size, c.size) << c.path;
  }
  void* pointer = nullptr;
  ASSERT_EQ(reg->GetDataPointer(DN_SETUP_HANDLE, "Pointeur", &pointer), YWN_OK);
  EXPECT_EQ(pointer, &marker);  // all 64 bits of the address come back
  // Starts from a non-null address so that the reset is visible: a failed pointer read clears its
  // output, whereas a failed integer read leaves it alone.
  pointer = &pointer;
  EXPECT_EQ(reg->GetDataPointer(DN_SETUP_HANDLE, "Texte", &pointer), YWN_WRONG_TYPE_READ);
  EXPECT_EQ(pointer, nullptr);
  unsigned char out[5] = {};
  // No capacity is passed here, so out must be able to hold the whole stored block, 5 bytes.
  ASSERT_EQ(reg->GetDataBinary(DN_SETUP_HANDLE, "Bloc", out), YWN_OK);
  EXPECT_EQ(std::memcmp(out, block, sizeof block), 0);
}

TEST_F(ValuesTest, BoundedCopiesNeverWritePastTheBuffer) {
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Texte", "abcdef"), YWN_OK);
  const unsigned char block[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(reg->SetDataBinary(DN_SETUP_HANDLE, "Bloc", block, sizeof block), YWN_OK);
  int32_t h = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "UnNomAssezLong", &h), YWN_OK);

  char text[8];
  // The filler reveals any byte written beyond the stated capacity.
  std::memset(text, '#', sizeof text);
  // The capacity includes the terminator: 4 leaves room for "abc" and its zero at index 3, so
  // index 4 must keep its filler. The call reports failure but still delivers the truncated text.
  EXPECT_EQ(reg->GetDataString(DN_SETUP_HANDLE, "Texte", text, 4), YWN_FAILED);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(text[4], '#');
  // Exactly enough: six characters plus the terminator.
  EXPECT_EQ(reg->GetDataString(DN_SETUP_HANDLE, "Texte", text, 7), YWN_OK);
  EXPECT_STREQ(text, "abcdef");
  // With no room even for a terminator, the call fails.
  EXPECT_EQ(reg->GetDataString(DN_SETUP_HANDLE, "Texte", text, 0), YWN_FAILED);

  unsigned char out[8];
  std::memset(out, 0xEE, sizeof out);
  // Binary copies have no terminator, so all 4 bytes carry data: out[3] is 4 and out[4] is
  // untouched.
  EXPECT_EQ(reg->GetDataBinary(DN_SETUP_HANDLE, "Bloc", out, 4), YWN_FAILED);
  EXPECT_EQ(out[3], 4);
  EXPECT_EQ(out[4], 0xEE);

  std::memset(text, '#', sizeof text);
  // Domain names follow the string rule: 5 bytes hold "UnNo" and the zero at index 4.
  EXPECT_EQ(reg->GetDomainName(h, text, 5), YWN_FAILED);
  EXPECT_STREQ(text, "UnNo");
  EXPECT_EQ(text[5], '#');
}

}  // namespace
}  // namespace ywn::test
