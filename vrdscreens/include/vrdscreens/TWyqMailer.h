// Sending a produced document by e-mail: the caller fills in the mail and
// sendEmail hands it to the mailing program wyqmail02 through the shared
// memory "WYQ_EMAIL_DATA".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vrdscreens/win_types.h"

struct TWyqMailerImpl;

class TWyqMailer {
 public:
  TWyqMailer();
  ~TWyqMailer();
  TWyqMailer(const TWyqMailer&) = delete;
  TWyqMailer& operator=(const TWyqMailer&) = delete;

  void setWindow(HWND const window);
  void setObject(const std::string object);
  void setRecipient(const std::string recipient);
  void setText(const std::string text);
  // `path` is the full path of the document, `name` the file name shown for it.
  void addAttachment(const std::string path, const std::string name);

  HWND getWindow() const;
  std::string getObject() const;
  std::string getRecipient() const;
  std::string getText() const;
  int32_t getAttachments() const;

  // Packs the mail into the shared memory and starts wyqmail02, waiting until
  // the program has read it. Non-zero when it did; otherwise (no program, or
  // one that ended without taking the mail: an exit status other than 0, or
  // killed) the user is told the document was not sent, and 0 is answered.
  // Attachments made only to be mailed are removed either way.
  int32_t sendEmail();

 private:
  std::unique_ptr<TWyqMailerImpl> impl_;
};
