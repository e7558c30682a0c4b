/*
 * Checks that the class table is not empty and that an added member is counted.
 */
#include <gtest/gtest.h>

#include "QMX_mapping/meta.h"
#include "QMX_shapes/all.h"

TEST(Smoke, Meta) {
    EXPECT_GT(QMX_mapping::meta::ClassCount(), 0);
    QMX_shapes::Cshape_root_type root;
    root.Addlibelle(altova::CSchemaString("x"));
    EXPECT_EQ(root.GetlibelleCount(), 1);
}
