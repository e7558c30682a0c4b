// Another process of the host's user saves a change of its own at the
// moment of a step (a second window of the host, a batch job), perhaps
// while a run or a window of this process has read the settings or the
// profile and not yet written them. What either process saved and was told
// was saved is recorded here; at the host's top after every step, the files
// the next process reads still hold each such change, unless a later save
// changed the same setting (the last save wins).
#pragma once

#include <string>

#include "report_session/input.h"

namespace fuzz::session {

// '+ n': the second process saves: n 0 to 2 the text setting a, b or c set
// to a text of its own (through the facade); 3 a note of its own in
// "Dupont"'s profile file (read and written back through the profile
// library, as a run of that process does).
void SecondWriterSaves(Input& in);

// This process saved the text setting `element` as `value` and was told so.
void TextSaved(int element, const std::string& value);
// The host wrote its profile files afresh (its own later save).
void HostWroteProfiles();
// At the host's top: every change recorded is in the files.
void CheckSavedChanges();
// A fresh input: nothing saved yet.
void ForgetSavedChanges();

}  // namespace fuzz::session
