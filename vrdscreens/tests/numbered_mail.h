// Numbered mails that a sender hands to the mailing program one after the
// other, each with an attachment of its own, and what the stand-in program
// must record on taking each: the model that a sender (this test program or
// another process) checks what its programs took against.
#pragma once

#include <string>

namespace vrdscreens::test {

// What the stand-in records for mail `index` of the sender `tag` whose
// attachments are made in `folder`.
std::string NumberedMailRecord(const std::string& tag, int index, const std::string& folder);

// The attachment of that mail: its file name, and its content.
std::string NumberedAttachmentName(const std::string& tag, int index);
std::string NumberedAttachmentContent(const std::string& tag, int index);

// Sends mails 0 to count - 1 through TWyqMailer, each checked, once sent,
// against what the program it started recorded (WYQMAIL02_OUTPUT). Answers
// "mails=<count> answered=<sends answering non-zero> own=<of them, those whose
// program took this very mail>\n", followed by what was taken for the first
// three sends that answered non-zero with another mail, then by a line
// "told: <text>" for each message the user has been shown so far.
std::string SendNumberedMails(const std::string& tag, int count, const std::string& folder);

}  // namespace vrdscreens::test
