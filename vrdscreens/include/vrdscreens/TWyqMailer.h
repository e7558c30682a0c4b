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
  // the program has read it. Hand-offs of every process of the machine take
  // turns: one waits for another to end. Non-zero when the program read this
  // mail; otherwise (no program, one that ended without taking the mail: an
  // exit status other than 0, or killed; the shared memory not to be had:
  // another hand-off running too long, one of another user's left behind)
  // the user is told the document was not sent, and 0 is answered.
  // Attachments made only to be mailed are removed either way.
  int32_t sendEmail();

 private:
  std::unique_ptr<TWyqMailerImpl> impl_;
};
