#include "vrdengine/callbacks.h"
#include "vrdengine/issue_sortie.h"

boost::function4<vrd::eValidation, HWND, std::string&, TWyqMailer&, std::string&> VrdCallbacks::ValidationMail;
boost::function1<bool, TWyqMailer&> VrdCallbacks::MailPreferences;
boost::function1<void, std::string> VrdCallbacks::CallbackLog;

namespace vrdengine {
namespace {
IssueSortie g_issue = IssueSortie::aucune;
int32_t g_apercus = 0;
}  // namespace

void SignaleIssueSortie(IssueSortie issue) {
  if (g_issue != IssueSortie::echec) g_issue = issue;
}

IssueSortie DerniereIssueSortie() { return g_issue; }

void OublieIssueSortie() { g_issue = IssueSortie::aucune; }

IssueSortieDuTraitement::IssueSortieDuTraitement() : _englobante(g_issue) { g_issue = IssueSortie::aucune; }

IssueSortieDuTraitement::~IssueSortieDuTraitement() { g_issue = _englobante; }

void SignaleApercuOuvert() { ++g_apercus; }

int32_t ApercusOuverts() { return g_apercus; }

}  // namespace vrdengine
