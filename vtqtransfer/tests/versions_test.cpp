// Release labels: which are read, their parts and their display names.
#include <gtest/gtest.h>

#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXml.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

// impl is built on donnee, so donnee must stay declared first: members are initialised in
// declaration order.
struct Modele {
  TDonneeVestra donnee{nullptr, nullptr, 0, 0};
  TEchangeXmlImpl impl{donnee};
};

TEST(ReleaseLabels, KnownLabelsAreExactTexts) {
  Modele m;
  for (const char* label : {"2009.1", "2010.4", "2011.5", "2012.1", "2012.2"}) EXPECT_TRUE(m.impl.versionOK(label)) << label;
  // A blank on either side, a missing release part or an extra digit is enough to refuse a label.
  for (const char* label : {"", "2012.3", "2011.1 ", " 2011.1", "2008.4", "2011", "2011.10"}) {
    EXPECT_FALSE(m.impl.versionOK(label)) << '"' << label << '"';
  }
  EXPECT_TRUE(m.impl.isVersionCourante("2012.2"));
  EXPECT_FALSE(m.impl.isVersionCourante("2012.1"));
}

TEST(ReleaseLabels, YearAndReleaseParts) {
  Modele m;
  // The cut falls at the first dot, so 2011.2.1 leaves 2.1 as its release; with no dot both parts
  // are empty, even the year.
  EXPECT_EQ(m.impl.getMajeurVersionDossier("2011.2"), "2011");
  EXPECT_EQ(m.impl.getMajeurVersionDossier("2011"), "");
  EXPECT_EQ(m.impl.getMajeurVersionDossier(""), "");
  EXPECT_EQ(m.impl.getMineurVersionDossier("2011.2.1"), "2.1");
  EXPECT_EQ(m.impl.getMineurVersionDossier("2011"), "");
  TEchangeXml facade(m.donnee);
  EXPECT_EQ(facade.getMajeurVersionDossier("2010.3"), "2010");
  EXPECT_TRUE(facade.versionOK("2010.3"));
}

TEST(ReleaseLabels, DisplayNames) {
  Modele m;
  const struct {
    const char* label;
    const char* message;
  } cas[] = {
      {"2011.1", "Projet de Loi de finances 2011"},
      {"2012.2", "Loi de finances 2012"},
      {"2011.3", "Loi de finances 2011 (2011.3)"},
      {"2011.4", "2011.4"},
      {"2011", "2011"},
      {"2011.x", "2011.x"},
      {"20", "20"},
  };
  for (const auto& c : cas) {
    // Starting from a filled text shows that the call replaces it, even for labels without a
    // display name, which come back unchanged, such as 2011.4 or 20.
    std::string message = "avant";
    m.impl.GetMessageVersionFichier(c.label, message);
    EXPECT_EQ(message, c.message) << c.label;
  }
}

TEST(ReleaseLabels, ModelReleaseCheckedAndHouseholdAdded) {
  Modele m;
  // The answer is true on a fresh study and turns false once 2011.2 is set, so the order of these
  // lines matters.
  EXPECT_TRUE(m.impl.messageVersionKo());
  m.donnee.setVersionDossier("2011.2");
  EXPECT_FALSE(m.impl.messageVersionKo());
  // One call adds one household: index 0 is filled, and index 1, past the end, gives null.
  m.impl.ajouteDonneeIR();
  EXPECT_NE(m.donnee.getDonneeIR(0), nullptr);
  EXPECT_EQ(m.donnee.getDonneeIR(1), nullptr);
}

}  // namespace
