// An import that runs out of memory. This program replaces operator new:
// once armed, the n-th allocation fails with std::bad_alloc. The binding
// kit's own allocations are left alone: what the kit does when it runs out
// is the kit's tests' business.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "etude_test_support.h"
#include "mappingqmx/servicemixte.h"

// Xerces-C leaves a parser's memory behind by design once it has run out:
// leaks cannot be checked in a program that makes it run out.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

long g_countdown = 0;  // allocations left before the one that fails; 0: none fails
bool g_failed = false;

bool InKit(void* caller) {
  Dl_info info{};
  return dladdr(caller, &info) != 0 && info.dli_fname != nullptr && std::strstr(info.dli_fname, "libaltova") != nullptr;
}

void* Allocate(std::size_t size, void* caller) {
  if (g_countdown > 0 && !InKit(caller) && --g_countdown == 0) {
    g_failed = true;
    throw std::bad_alloc();
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, __builtin_return_address(0));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using linktest::Etude;
using linktest::Numero;
using Lettres = std::vector<std::pair<int16_t, std::string>>;

// Every field of the record the import may write, and its letters with
// their addresses.
std::string Etat(const Etude& e) {
  std::string etat(e.idClient, sizeof e.idClient);
  etat.append(e.idEtude, sizeof e.idEtude).append(e.idClientCopie, sizeof e.idClientCopie);
  etat.append(e.idFoyerFiscal, sizeof e.idFoyerFiscal).append(e.idDeclaration, sizeof e.idDeclaration);
  etat += std::to_string(e.clientTrouve) + "@" + std::to_string(reinterpret_cast<uintptr_t>(e.lettrage2042));
  for (const structListeLettres* l = VaPremiereLettre(e.lettrage2042); l != nullptr; l = l->suivant) {
    etat += ";" + std::to_string(reinterpret_cast<uintptr_t>(l)) + ":" + std::to_string(l->numero) + "=" +
            (l->texte != nullptr ? l->texte : "<null>");
  }
  return etat;
}

// Each allocation of an import fails in turn: the import answers false and
// the record is as it was, up to the run where nothing fails, which reads
// the whole study.
TEST(ImportMemory, AnImportThatRunsOutOfMemoryChangesNothing) {
  const std::string qmx =
      "<qmx version=\"2.4\"><etudes><etude id=\"E1\"><fiscalite><declarations><declaration id=\"D1\">"
      "<modele code=\"2042\"/><formulaire_principal><lettre code=\"SALAIRES_V\">30000</lettre>"
      "<lettre code=\"DIVIDENDES\">1200</lettre><lettre code=\"PERP_V\">15</lettre></formulaire_principal>"
      "<foyer_fiscal_id>F1</foyer_fiscal_id></declaration></declarations><foyers_fiscaux>"
      "<foyer_fiscal id=\"F1\" code=\"ir\"><personne_ids><personne_id role=\"CLIENT\">P1</personne_id>"
      "</personne_ids></foyer_fiscal></foyers_fiscaux></fiscalite></etude></etudes></qmx>";
  // A first import sets up what a process sets up once (the parser, loggers).
  {
    Etude premiere;
    premiere.lireFoyerFiscal = 1;
    ASSERT_TRUE(mappingqmx::LanceMappingFiscalite(qmx, &premiere, false));
  }
  Etude e;
  e.lireFoyerFiscal = 1;
  Etude::Texte(e.idEtude, "avant");
  e.Ajoute2042(Numero("DIVIDENDES"), "5");
  e.Ajoute2042(Numero("NBENFANTSCHARGE"), "2");
  const std::string avant = Etat(e);
  int echecs = 0;
  bool complet = false;
  for (long n = 1; !complet && n < 200000; ++n) {
    g_failed = false;
    g_countdown = n;
    const bool lu = mappingqmx::LanceMappingFiscalite(qmx, &e, false);
    g_countdown = 0;
    if (!g_failed) {
      complet = true;
      EXPECT_TRUE(lu);
      break;
    }
    ++echecs;
    if (lu) {
      // The allocation failed after the study was read (in the response the
      // import drops): the import is whole.
      EXPECT_EQ(linktest::Lettres(e.lettrage2042).size(), 4u) << "allocation " << n;
      break;
    }
    ASSERT_EQ(Etat(e), avant) << "allocation " << n;
  }
  EXPECT_GT(echecs, 100);
  EXPECT_EQ(mappingqmx::TexteChamp(e.idEtude), "E1");
  EXPECT_EQ(linktest::Lettres(e.lettrage2042),
            (Lettres{{Numero("DIVIDENDES"), "1200"}, {Numero("NBENFANTSCHARGE"), "2"}, {Numero("SALAIRES_V"), "30000"},
                     {Numero("PERP_V"), "15"}}));
}

// The two C entry points, run with each allocation failing in turn: the
// reading answers false with the record as it was, or true with the study
// read; the export answers false with the file as it was, or true with the
// whole file the export writes with memory to spare. Nothing is thrown.
TEST(ImportMemory, TheEntryPointsAnswerFalseAndChangeNothing) {
  char folderTemplate[] = "/tmp/vtqmemXXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::string folder = folderTemplate;
  const std::string qmx = folder + "/etude.qmx", exported = folder + "/export.qmx";
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const auto write = [](const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };
  Etude source;
  source.Identifie();
  source.Ajoute2042(Numero("SALAIRES_V"), "30000");
  source.Ajoute2042(Numero("DIVIDENDES"), "1200");
  ASSERT_TRUE(LanceExportXMLFile(qmx.c_str(), &source));
  // Each entry point once with memory to spare first: what it sets up once
  // (the parser, loggers) is there, and its outcome is known.
  write(exported, "ancien");
  ASSERT_TRUE(LanceExportXMLFile(exported.c_str(), &source));
  const std::string whole = read(exported);
  {
    Etude premiere;
    premiere.lireFoyerFiscal = 1;
    ASSERT_TRUE(LanceMappingXMLFile(qmx.c_str(), &premiere, false));
  }

  long failures = 0;
  for (long n = 1;; ++n) {
    write(exported, "ancien");
    g_failed = false;
    g_countdown = n;
    const bool written = LanceExportXMLFile(exported.c_str(), &source);
    g_countdown = 0;
    if (!g_failed) {
      EXPECT_TRUE(written);
      break;
    }
    failures += written ? 0 : 1;
    ASSERT_EQ(read(exported), written ? whole : "ancien") << "allocation " << n;
  }
  Etude e;
  e.lireFoyerFiscal = 1;
  e.Ajoute2042(Numero("NBENFANTSCHARGE"), "2");
  const std::string avant = Etat(e);
  for (long n = 1;; ++n) {
    g_failed = false;
    g_countdown = n;
    const bool lu = LanceMappingXMLFile(qmx.c_str(), &e, false);
    g_countdown = 0;
    if (!g_failed || lu) {
      EXPECT_TRUE(lu);
      EXPECT_EQ(linktest::Lettres(e.lettrage2042).size(), 3u) << "allocation " << n;
      break;
    }
    ++failures;
    ASSERT_EQ(Etat(e), avant) << "allocation " << n;
  }
  EXPECT_GT(failures, 100);
  std::filesystem::remove_all(folder);
}

}  // namespace
