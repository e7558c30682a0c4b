#include "vrdengine/callbacks.h"
#include "vrdengine/issue_sortie.h"

boost::function4<vrd::eValidation, HWND, std::string&, TWyqMailer&, std::string&> VrdCallbacks::ValidationMail;
boost::function1<bool, TWyqMailer&> VrdCallbacks::MailPreferences;
boost::function1<void, std::string> VrdCallbacks::CallbackLog;

namespace vrdengine {
namespace {
IssueSortie g_issue = IssueSortie::aucune;
}  // namespace

void SignaleIssueSortie(IssueSortie issue) {
  if (g_issue != IssueSortie::echec) g_issue = issue;
}

IssueSortie DerniereIssueSortie() { return g_issue; }

void OublieIssueSortie() { g_issue = IssueSortie::aucune; }

}  // namespace vrdengine
