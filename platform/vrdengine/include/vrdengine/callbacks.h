// The host's callbacks that the report screens call around an output: the
// validation before it, the mail preferences of the end-of-output dialog and
// the log line after it. Empty function objects count as not set and are
// never called.
#pragma once

#include <cstdint>
#include <string>

#include <boost/function.hpp>

typedef struct HWND__* HWND;
class TWyqMailer;

namespace vrd {
// The host's answer before an output.
enum eValidation : int32_t { VALIDATION_OK = 0, VALIDATION_REFUS = 1, VALIDATION_EMAIL = 2 };
}  // namespace vrd

struct VrdCallbacks {
  // (window, output name, mailer, file name): the host may fill the mailer and
  // name the mailed file.
  static boost::function4<vrd::eValidation, HWND, std::string&, TWyqMailer&, std::string&> ValidationMail;
  // True when the host filled the mailer and offers mail.
  static boost::function1<bool, TWyqMailer&> MailPreferences;
  // One line for the host's log.
  static boost::function1<void, std::string> CallbackLog;
};
