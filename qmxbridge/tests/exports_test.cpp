// What the mapping manager's library exports, loaded by name as a host loads
// it: the class MappingXML (with its virtual table and type information for
// the adapters that derive from it), MappingXML_Context, ID, MakeMessage and
// the reader of QMX files the study link shares, and nothing of what it
// keeps inside (the access strategies, the helpers
// behind the members, the copies of the binding's templates it holds).
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "wyq/loader.h"

namespace {

// The defined global symbols of the dynamic symbol table of an ELF64 file.
std::vector<std::string> ExportedSymbols(const std::string& path) {
  // A file that cannot be opened gives an empty image, shorter than an ELF header, so the result
  // is an empty list. The caller must treat an empty list as a failure, not as a library that
  // exports nothing.
  std::ifstream in(path, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  if (image.size() < sizeof(Elf64_Ehdr)) return names;
  Elf64_Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  // Headers and symbols are copied out with memcpy because the bytes of a string carry no
  // alignment promise for the ELF structures. The stride between section headers is the one the
  // file states, e_shentsize.
  auto section = [&](std::size_t index) {
    Elf64_Shdr s;
    std::memcpy(&s, image.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
    return s;
  };
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr symbols = section(i);
    if (symbols.sh_type != SHT_DYNSYM) continue;
    // For a dynamic symbol table, sh_link is the index of the string section that holds its names.
    const Elf64_Shdr strings = section(symbols.sh_link);
    // Entry 0 of an ELF symbol table is the reserved undefined symbol, so the walk starts at 1.
    for (std::size_t k = 1; k < symbols.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, image.data() + symbols.sh_offset + k * sizeof(Elf64_Sym), sizeof symbol);
      const int binding = ELF64_ST_BIND(symbol.st_info);
      // Undefined entries are imports. Weak definitions count as exports because template
      // instances and inline functions are emitted weak, and those are among what must stay
      // inside.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      names.emplace_back(image.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

// The demangler allocates its result with malloc, hence the deleter std::free. When the name is
// not a mangled one, status is not 0 and the raw name is returned, so a plain C symbol is still
// judged and printed.
std::string Demangled(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 ? std::string(text.get()) : name;
}

// With position 0, rfind matches only at the start, so "qmxbridge::ID::x" does not pass as "ID::".
bool Public(const std::string& name) {
  const std::string text = Demangled(name);
  for (const char* prefix :
       {"MappingXML::", "MappingXML_Context::", "ID::", "MakeMessage(", "qmxbridge::LireFichierRequete("}) {
    if (text.rfind(prefix, 0) == 0) return true;
  }
  // These are compared whole: as a prefix, "typeinfo for MappingXML" would also let through
  // "typeinfo for MappingXML_Context".
  for (const char* whole : {"typeinfo for MappingXML", "typeinfo name for MappingXML", "vtable for MappingXML"}) {
    if (text == whole) return true;
  }
  return false;
}

class QmxbridgeExports : public ::testing::Test {
 protected:
  void SetUp() override {
    library = wyq::loader::Load("qmxbridge");
    // A fatal failure here keeps the test body from running, so the tests can use the handle
    // without checking it.
    ASSERT_NE(library, nullptr) << wyq::loader::LastError();
  }
  void TearDown() override { wyq::loader::Release(library); }
  wyq::loader::Handle library = nullptr;
};

TEST_F(QmxbridgeExports, TheManagerItsCompanionsAndNothingElse) {
  // The path is asked of the dynamic linker, so the file examined is the one that was really
  // loaded.
  link_map* map = nullptr;
  ASSERT_EQ(dlinfo(library, RTLD_DI_LINKMAP, &map), 0);
  const std::vector<std::string> symbols = ExportedSymbols(map->l_name);
  // Without this check an unreadable file would pass, as the loop below would have nothing to
  // examine.
  ASSERT_FALSE(symbols.empty()) << map->l_name;
  for (const std::string& name : symbols) EXPECT_TRUE(Public(name)) << Demangled(name);
}

TEST_F(QmxbridgeExports, WhatAdaptersAndHostsCallIsThere) {
  struct Symbol {
    const char* name;
    bool exported;
  };
  // Names are in the Itanium C++ mangling with libstdc++'s cxx11 string tags, and must match a
  // signature to the letter. C2 is the constructor a derived class calls for its base part, C1 the
  // one that builds a complete object. A false row holds whenever the lookup finds nothing, so its
  // spelling has to follow any change of the function's signature.
  const Symbol symbols[] = {
      {"_ZN10MappingXMLC2EPKc", true},                                  // MappingXML(const char*)
      {"_ZN10MappingXML7ExecuteB5cxx11Ev", true},                       // Execute()
      {"_ZN10MappingXML7ExecuteERS_", true},                            // Execute(MappingXML&)
      {"_ZTV10MappingXML", true},
      {"_ZTI10MappingXML", true},
      {"_ZN10MappingXML9sEncodingB5cxx11E", true},
      {"_ZN18MappingXML_ContextC1ER10MappingXML", true},
      {"_ZN18MappingXML_Context11fin_ContextEv", true},
      {"_ZN2IDC1Ev", true},
      {"_ZN2IDC1ERKS_", true},
      {"_ZN2IDaSERKS_", true},
      {"_Z11MakeMessageRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES6_", true},
      {"_ZN9qmxbridge18LireFichierRequeteERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", true},
      {"_ZN9qmxbridge10CreerAccesER10MappingXMLNS0_12tModeMappingE", false},
      {"_ZN9qmxbridge17InterfaceAccesQMX11ChargerFluxEv", false},
      {"_ZTIN9qmxbridge17InterfaceAccesQMXE", false},
      {"_ZN9qmxbridge13VersionDuFluxERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", false},
      {"_ZN9qmxbridge11LireDecimalERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", false},
      {"_ZN9qmxbridge15REPERTOIRE_XSLTB5cxx11E", false},
  };
  for (const Symbol& s : symbols) EXPECT_EQ(wyq::loader::Symbol(library, s.name) != nullptr, s.exported) << s.name;
}

}  // namespace
