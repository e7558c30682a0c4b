// The typed walk of a QMX document: every member of every element read
// through the generated classes (the walk itself is generated from the
// description by walkgen.py at build time).
#pragma once

#include <cstddef>
#include <string>

#include "QMX_mapping/Cqmx_type.h"
#include "altova/node.h"
#include "altova/schema_types.h"

namespace qmxbench {

// What the walk read; also keeps the reads from being optimised away.
struct WalkTally {
    std::size_t elements = 0;  // complex elements walked
    std::size_t values = 0;    // attributes and simple elements read
    std::size_t contents = 0;  // texts of simple-content and mixed elements
    std::size_t present = 0;   // values that were not null

    void Element() { ++elements; }
    void Value(const altova::CSchemaType& value) {
        ++values;
        present += value.IsNull() ? 0 : 1;
    }
    void Content(const altova::CSchemaType& value) {
        ++contents;
        present += value.IsNull() ? 0 : 1;
    }
    void Any(const altova::CNode& node) {
        ++elements;
        present += altova::CNode::GetNodeTextValue(node.GetDOMNode()).empty() ? 0 : 1;
    }
};

void WalkDocument(const QMX_mapping::Cqmx_type& root, WalkTally& tally);

}  // namespace qmxbench
