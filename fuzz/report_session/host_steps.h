// The host's steps: sessions opened and closed, every entry point of the
// report screens and every run of the facade vrd::Vrd, the printer taken
// away and given back, read-only outputs, callbacks that throw or open
// another session. Each is read from the input; a run's answer is compared
// with what its user met.
//
// A step is a letter and its numbers (s: a session, "3" the null handle,
// else two numbers, the second choosing among the host's open sessions; p:
// 1 the host's window as parent, 0 none):
//   o p c   open a session (c: centred)        c n   close session n
//   z s p f t z  zoomed preview (flat bar, temporary report, started zoomed)
//   d s p m  dialog 1414 (m: 0 print, 1 RTF, 2 PDF)
//   x s p t q  direct RTF export (temporary, silent)
//   t s p   dialog 2050       m s p  page set-up      e s p  RTF export window
//   i s p   printer set-up    w s p  word-processor preferences
//   V k o z q p  facade run (k: 1 a report built by program, else the
//            profile; o: 0 preview, 1 print, 2 PDF, 3 RTF; zoom, silent)
//   R k p   facade RTF export window      g k p  facade chart preview
//   G p     the host's chart previewed    M P I O p  facade dialogs 2050,
//            page set-up, printer set-up, word-processor preferences
//   n N     printer taken away, given back      r   read-only outputs
//   h       the host holds the report's key open, or lets it go
//   k w b   host callback w (0 log, 1 workflow, 2 chart, 3 mail
//            preferences) behaves as b (0 normally, 1 throws, 2 opens and
//            closes a session, 3 refuses)
//   a n     Cancel pressed at the n-th look of the runs' progress and
//            abort dialogs (0 never)
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// Takes one host step from the input (nothing once it is exhausted).
void HostStep(Input& in);

}  // namespace fuzz::session
