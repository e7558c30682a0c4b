// The transformer library on its own: results, failures and what its
// stylesheets and documents may not reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "WyqDotNet.h"

namespace {

const std::string kUnsafe = std::string(WYQXSLT_FIXTURES) + "/unsafe/";
const std::string kChain = std::string(WYQXSLT_FIXTURES) + "/chain/";
const char* const kInput = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx>Noël</qmx>";

// The result as a string, or "<null>" when there is none.
std::string run(const std::string& xml, const std::string& sheet) {
  std::unique_ptr<char, void (*)(char*)> text(C_XSLTransform(xml.c_str(), sheet.c_str()), &C_FreeBuffer);
  return text ? std::string(text.get()) : std::string("<null>");
}

TEST(WyqDotNet, WithoutEncodingOfItsOwnTheResultKeepsTheInputs) {
  const std::string out = run(kInput, kUnsafe + "copy.xsl");
  EXPECT_NE(out.find("encoding=\"ISO-8859-1\""), std::string::npos) << out;
  EXPECT_NE(out.find("<qmx>Noël</qmx>"), std::string::npos) << out;
}

TEST(WyqDotNet, ReadsDocumentsOfItsOwnFolder) {
  EXPECT_NE(run(kInput, kUnsafe + "read_sibling.xsl").find("<lu>voisin</lu>"), std::string::npos);
}

TEST(WyqDotNet, NoResultOnAnyFailure) {
  const std::pair<const char*, std::string> cases[] = {
      {"<qmx>", kUnsafe + "copy.xsl"},                         // input not well formed
      {"", kUnsafe + "copy.xsl"},                              // empty input
      {kInput, kUnsafe + "absente.xsl"},                       // no stylesheet
      {kInput, kChain + "upgrade_020400_to_020500.xsl"},       // stylesheet not well formed
      {kInput, kUnsafe + "sibling.xml"},                       // not a stylesheet
      {kInput, ""},
  };
  for (const auto& [xml, sheet] : cases) EXPECT_EQ(run(xml, sheet), "<null>") << xml << " / " << sheet;
  EXPECT_EQ(C_XSLTransform(nullptr, (kUnsafe + "copy.xsl").c_str()), nullptr);
  EXPECT_EQ(C_XSLTransform(kInput, nullptr), nullptr);
  C_FreeBuffer(nullptr);
}

TEST(WyqDotNet, StylesheetsReachNothingOutsideTheirFolder) {
  std::filesystem::remove_all("/tmp/wyqdotnet_refused");
  for (const char* sheet : {"read_passwd.xsl", "include_outside.xsl", "read_network.xsl", "write_file.xsl"}) {
    EXPECT_EQ(run(kInput, kUnsafe + sheet), "<null>") << sheet;
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/wyqdotnet_refused"));
}

TEST(WyqDotNet, DocumentsAreReadWithoutExternalEntitiesOrDtds) {
  const std::string entity =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE qmx [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n<qmx>&xxe;</qmx>";
  EXPECT_EQ(run(entity, kUnsafe + "copy.xsl").find("root:"), std::string::npos);
  const std::string dtd =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE qmx SYSTEM \"http://127.0.0.1:9/qmx.dtd\">\n<qmx>texte</qmx>";
  EXPECT_NE(run(dtd, kUnsafe + "copy.xsl").find("<qmx>texte</qmx>"), std::string::npos);
}

}  // namespace
