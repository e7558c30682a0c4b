// The host's settings on the machines users have: a settings folder on a
// file system whose times are of whole seconds and whose inode numbers come
// back at once, or that refuses locks (suite/file_faults.h, for this process
// and the processes it makes); other processes of the user whose saves fall
// within one tick of those times, whose environment differs from the
// host's, or that confirm a printer and a page set-up in their print
// dialog, after which a process started afresh prints on that printer with
// that page set-up. What each confirmed is checked as second_writer.h and
// page_setup_watch.h check it.
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// '~ n': the settings folder's file system: 0 as it is, 1 times of whole
// seconds long past and inode numbers given again, 2 no locks (ENOLCK),
// 3 both.
void SettingsFileSystem(Input& in);
// '= n': another process of the user: 0 saves two text settings one after
// the other (within one tick of the file system's times), 1 a batch job
// without XDG_RUNTIME_DIR, with a TMPDIR and a working folder of its own,
// saves one, 2 another window confirms the printer "Bureau" and a page
// set-up with a header of its own in its print dialog (at the host's top,
// no session open), then a process started afresh prints on them.
void OtherProcessSettings(Input& in);
// A fresh input: the file system as it is.
void ForgetFileSystem();

}  // namespace fuzz::session
