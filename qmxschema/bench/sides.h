// The two ways of handling a QMX document that the benchmark compares: the
// schema binding and Xerces-C's DOM used directly. Each loads the text,
// reads everything in it, and writes it back as ISO-8859-1 text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace qmxbench {

class Side {
public:
    virtual ~Side() = default;
    // Replaces any document held before.
    virtual void Load(const std::string& text) = 0;
    // Reads every element and attribute; gives how many were read.
    virtual std::size_t Walk() = 0;
    virtual std::string Save() = 0;
    // Whether the loaded document was parsed with namespace processing.
    virtual bool ParsedWithNamespaces() const = 0;
};

// Through CQMX_mappingDoc and the generated classes.
std::unique_ptr<Side> MakeBindingSide();
// Through XercesDOMParser, under the kit's parser settings (namespace
// processing as the kit decides for the document), the DOM and DOMLSSerializer.
std::unique_ptr<Side> MakeRawXercesSide(bool namespaces);

}  // namespace qmxbench
