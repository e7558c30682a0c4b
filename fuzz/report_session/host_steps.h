// The host's steps: sessions opened and closed, every entry point of the
// report screens and every run of the facade vrd::Vrd (on a facade object
// the host holds across steps, or on a new one), the printer taken away and
// given back, read-only outputs, callbacks that throw, mail, open and close a
// session or take a step of their own, code of the host's window that runs
// while the report screens pump messages. Each is read from the input; a
// run's answer is compared with what its user met and what it left.
//
// A step is a letter and its numbers (s: a session, "3" the null handle,
// else two numbers, the second choosing among the host's open sessions; p:
// 1 the host's window as parent, 0 none):
//   o p c   open a session (c: centred)        c n   close session n
//   C       a session opened and closed at once
//   z s p f t z  zoomed preview (flat bar, temporary report, started zoomed)
//   d s p m  dialog 1414 (m: 0 print, 1 RTF, 2 PDF)
//   x s p t q  direct RTF export (temporary, silent)
//   t s p   dialog 2050       m s p  page set-up      e s p  RTF export window
//   i s p   printer set-up    w s p  word-processor preferences
//   V k o z q p  facade run (k: 0 the profile of the client "Dupont", 1 a
//            report built by program, 2 the profile of another client,
//            "Martin"; o: 0 preview, 1 print, 2 PDF, 3 RTF; zoom, silent)
//   R k p   facade RTF export window      g k p  facade chart preview
//   G p     the host's chart previewed    M P I O p  facade dialogs 2050,
//            page set-up, printer set-up, word-processor preferences
//   F n     the facade steps use the host's facade object n (0 to 2, made
//            at its first use), or (3) a new object each
//   D n     the host destroys its facade object n, running or not (a run
//            of it goes on; it is gone for the host at once)
//   n N     printer taken away, given back      r   read-only outputs
//   h       the host holds the report's key open, or lets it go
//   k w b   host callback w (0 log, 1 workflow, 2 chart, 3 mail
//            preferences) behaves as b (0 normally, 1 throws, 2 opens and
//            closes a session, 3 refuses, 4 mails, 5 answers a value it
//            does not know, 6 takes a host step)
//   a n     Cancel pressed at the n-th look of the runs' progress and
//            abort dialogs (0 never)
//   Y n     a host step taken at the n-th look of those dialogs (0 never)
//   y       the host posts its window a message, on which it takes a host
//            step when the message comes (the next time messages are pumped)
//   E n     the end-of-output dialogs answer 0 close, 1 open, 2 mail
//   p v u h l  the facade and the chart library's interface asked for a
//            length (v: one of a table, up to the largest 32-bit value) in
//            unit u as pixels, across or (h) down the drawing area of a
//            portrait or (l) landscape page
//   T a b   the report tree grows by a * 100 + b empty chapters (top level)
//   u ...   the user's gesture in the innermost preview open, sent by the
//            host's code (see PreviewGestureFromHost in windows.h)
//   A ...   the user zooms the innermost preview open in and out, then
//            works its list (see PreviewZoomFromHost in windows.h)
//   v ...   the user's gestures in the innermost dialog 1414 open (see
//            PrintDialogGestureFromHost in windows.h)
//   f n     the machine's printers installed again: 0 they do not fail,
//            1 their jobs fail to start, 2 the same for a full disk, 3 their
//            first page fails to start, 4 their second page (the memory out)
//   X       the host's code throws, out of the report component's call
//            that runs it (a message it pumps, a callback) up to the host
//   Q n     the host's data changes the pages of its module's document 5:
//            A B C; X A B C; A B; C B A; A C; none; A B C numbered 10 20
//            30; B C D
//   J       the report tree holds, or no longer holds, documents whose
//            module's entry point throws (top level)
//   K n     the host changes the report types' keys: the first removed;
//            the first moved last; a report added in front; "Rapports"
//            removed
//   S e v   the host sets a text setting (see settings_step.h)
//   W       sessions opened and closed all day (see session_memory.h)
//   B       "Dupont"'s documents name a module the machine lacks, or no
//            longer (top level)
//   Z       some of "Dupont"'s documents name that module, the others their
//            own, and the first report type holds a user page; or no longer
//            (top level)
//   -       the settings folder cannot be written, or can again (see
//            settings_folder.h)
//   + n     another process saves a setting or a profile change (see
//            second_writer.h)
//   @       mails sent from two processes at once (see mails_from_two.h)
//   ~ n     the settings folder's file system: times of whole seconds,
//            inodes given again, no locks (see other_machines.h)
//   = n     another process saves within one tick, without
//            XDG_RUNTIME_DIR, or confirms a printer and a page set-up that
//            a process started afresh then prints on (see other_machines.h)
//   j n     the host forks a worker that ends with exit(), perhaps while an
//            output runs (see forked_worker.h)
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// Takes one host step from the input (nothing once it is exhausted).
// Answers true for a step that could neither make an output nor change what
// one writes (see PreviewGestureFromHost).
bool HostStep(Input& in);

}  // namespace fuzz::session
