// The QMX document class: a tree built bottom-up saved as the callers save it
// and loaded back, Windows-1252 bytes included.
#include <string>

#include <gtest/gtest.h>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_shapes/all.h"
#include "switch_guard.h"

using namespace QMX_shapes;

TEST(MappingDoc, SaveAndLoadRoundTrip) {
    SwitchGuard on(true);
    // In Windows-1252 these bytes are é, € and œ. ISO-8859-1 has é but neither of the others, so
    // the saved text keeps \xE9 as one byte and writes &#8364; and &#339;, and loading must turn
    // both references back into \x80 and \x9C.
    const std::string label = "Caf\xE9 \x80 \x9C";
    Cshape_root_type root;
    root.Addversion(QMX_mapping::CversionType("2.4"));
    root.Addlibelle(altova::CSchemaString(label));
    Cshape_item_type item;
    root.Additem(item);
    // The item is already in the tree here, so its code has to reach the node under root.
    item.Addcode(QMX_mapping::Cbool_type("OUI"));

    QMX_mapping::CQMX_mappingDoc doc;
    doc.SetEncoding("ISO-8859-1");
    doc.SetRootElementName("", "qmx");
    doc.EnableValidation(true);
    std::string text = doc.SaveToString(root, true, true);
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                    "<qmx version=\"2.4\">\n\t<libelle>Caf\xE9 &#8364; &#339;</libelle>\n"
                    "\t<item code=\"OUI\"/>\n</qmx>\n");

    QMX_mapping::CQMX_mappingDoc reader;
    reader.EnableValidation(true);
    // The last check saves through this reader, so it needs the writer's encoding and root name.
    reader.SetEncoding("ISO-8859-1");
    reader.SetRootElementName("", "qmx");
    Cshape_root_type loaded(reader.LoadFromString(text));
    EXPECT_EQ(loaded.Getlibelle().GetValue(), label);
    EXPECT_EQ(std::string(loaded.Getversion()), "2.4");
    EXPECT_EQ(std::string(loaded.Getitem().Getcode()), "OUI");
    EXPECT_EQ(reader.SaveToString(loaded, true, true), text);
}
