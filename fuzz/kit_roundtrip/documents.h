// Documents of the kit edited through its node operations and the member
// families, each edit made on the kit and on the model kept beside it
// (tree_model.h), and compared after each; saved texts must read back as the
// model says.
#pragma once

#include <string>
#include <vector>

namespace kitfuzz {

// One line per edit (see documents.cpp); the first line that starts with "<"
// and the lines after it are the text of the document edited. Without one,
// the root is a default-constructed object.
void RunDocuments(const std::vector<std::string>& lines);

}  // namespace kitfuzz
