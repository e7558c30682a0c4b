#include "vrdengine/callbacks.h"
#include "vrdengine/issue_sortie.h"

std::function<vrd::eValidation(HWND, std::string&, TWyqMailer&, std::string&)> VrdCallbacks::ValidationMail;
std::function<bool(TWyqMailer&)> VrdCallbacks::MailPreferences;
std::function<void(const std::string&)> VrdCallbacks::CallbackLog;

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
