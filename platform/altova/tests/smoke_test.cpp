/*
 * Saves a one-attribute tree to a string and compares the exact text.
 */
#include <gtest/gtest.h>

#include "altova/doc.h"

TEST(KitSmoke, BuildsAndSaves) {
    altova::CNode root;
    root.InternalAppend(1, "", "version", "2.4");
    altova::CDoc doc;
    // The expected text carries no trace of this encoding.
    doc.SetEncoding("ISO-8859-1");
    doc.SetRootElementName("", "qmx");
    EXPECT_EQ(doc.SaveToString(root, false, false), "<qmx version=\"2.4\"/>");
}
