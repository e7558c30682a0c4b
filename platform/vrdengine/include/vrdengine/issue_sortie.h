// What became of the last output run (print, PDF, RTF): the report screens
// report it when the output is over, the report component's facade reads it
// to answer its host.
#pragma once

#include <cstdint>

namespace vrdengine {

enum class IssueSortie : int32_t {
  aucune = 0,    // nothing reported since the run began (no output asked)
  produite = 1,  // the output was produced: printed, or its file written
  annulee = 2,   // the user cancelled it or the host refused it
  echec = 3,     // it could not be produced (file not written, folder not
                 // made, no printer)
};

// Records the outcome of an output; a failure is kept until the run is over
// (a later output of the same run does not hide it).
void SignaleIssueSortie(IssueSortie issue);
IssueSortie DerniereIssueSortie();
// A new run begins: nothing reported.
void OublieIssueSortie();

// The outcome of one run of the facade, for as long as the object lives: the
// run begins with nothing reported, and once it is over the outcome of the
// run it was nested in (a host callback that starts a run of its own) is back
// as it was, so that neither run hides what became of the other's outputs.
class IssueSortieDuTraitement {
 public:
  IssueSortieDuTraitement();
  ~IssueSortieDuTraitement();
  IssueSortieDuTraitement(const IssueSortieDuTraitement&) = delete;
  IssueSortieDuTraitement& operator=(const IssueSortieDuTraitement&) = delete;

 private:
  IssueSortie _englobante;
  int32_t _appels;
};

// One call of an entry point of the report screens. The call a run makes
// for its own output reports into that run; a call that host code makes
// inside one (from a callback, or a message the run's window pumps) keeps
// what became of its outputs to itself, and the run's outcome is back as it
// was once it is over: a run answers for its own outputs only.
class IssueSortieDAppel {
 public:
  IssueSortieDAppel();
  ~IssueSortieDAppel();
  IssueSortieDAppel(const IssueSortieDAppel&) = delete;
  IssueSortieDAppel& operator=(const IssueSortieDAppel&) = delete;

 private:
  bool _a_part;
  IssueSortie _englobante;
};

// The report screens count every preview whose window opened (a preview
// that cannot open, without a printer or a session, is not counted): a run
// showed a preview when the count grew during it, whatever runs nested in
// it reported.
void SignaleApercuOuvert();
int32_t ApercusOuverts();

}  // namespace vrdengine
