/*
 * Defines the static callback slots and keeps the current outcome and call counts in globals. The
 * scope objects save those globals when made and put them back when destroyed, so they must end in
 * reverse order.
 */
#include "vrdengine/callbacks.h"
#include "vrdengine/issue_sortie.h"

boost::function4<vrd::eValidation, HWND, std::string&, TWyqMailer&, std::string&> VrdCallbacks::ValidationMail;
boost::function1<bool, TWyqMailer&> VrdCallbacks::MailPreferences;
boost::function1<void, std::string> VrdCallbacks::CallbackLog;

namespace vrdengine {
namespace {
IssueSortie g_issue = IssueSortie::aucune;
// The entry-point calls going on, and how many were when the innermost run
// began: the next one is that run's own.
int32_t g_appels = 0;
int32_t g_appels_avant_traitement = 0;
int32_t g_apercus = 0;
}  // namespace

void SignaleIssueSortie(IssueSortie issue) {
  // A failure sticks: later outcomes are ignored until a reset or restore.
  if (g_issue != IssueSortie::echec) g_issue = issue;
}

IssueSortie DerniereIssueSortie() { return g_issue; }

void OublieIssueSortie() { g_issue = IssueSortie::aucune; }

IssueSortieDuTraitement::IssueSortieDuTraitement() : _englobante(g_issue), _appels(g_appels_avant_traitement) {
  g_issue = IssueSortie::aucune;
  g_appels_avant_traitement = g_appels;
}

IssueSortieDuTraitement::~IssueSortieDuTraitement() {
  g_issue = _englobante;
  g_appels_avant_traitement = _appels;
}

// Outside a run, a first call tests 1 > 0 + 1, so its outcome stays readable afterwards; a call
// nested in it tests 2 > 1 and restores the outer outcome.
IssueSortieDAppel::IssueSortieDAppel() : _a_part(++g_appels > g_appels_avant_traitement + 1), _englobante(g_issue) {
  if (_a_part) g_issue = IssueSortie::aucune;
}

IssueSortieDAppel::~IssueSortieDAppel() {
  if (_a_part) g_issue = _englobante;
  --g_appels;
}

void SignaleApercuOuvert() { ++g_apercus; }

int32_t ApercusOuverts() { return g_apercus; }

}  // namespace vrdengine
