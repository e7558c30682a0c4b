// The unit names that the assertions and error traces of files sharing one
// unit give: the print client window's files, and the printer's.
#pragma once

constexpr const char* kUnitClntprt = "src/dialogs_OWL/Clntprt";
constexpr const char* kUnitPrintwqr = "src/dialogs_OWL/Printwqr";
