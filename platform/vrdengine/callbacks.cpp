#include "vrdengine/callbacks.h"

std::function<vrd::eValidation(HWND, std::string&, TWyqMailer&, std::string&)> VrdCallbacks::ValidationMail;
std::function<bool(TWyqMailer&)> VrdCallbacks::MailPreferences;
std::function<void(const std::string&)> VrdCallbacks::CallbackLog;
