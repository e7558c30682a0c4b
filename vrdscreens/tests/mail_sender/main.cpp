// Another process of the user sending mails through the report screens'
// mailer while a test sends its own: vrdscreens_mail_sender <tag> <count>
// <folder> makes its attachments in <folder>, waits for one byte on its
// standard input, then sends mails 0 to count - 1 and writes the summary of
// SendNumberedMails on its standard output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "numbered_mail.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vrdscreens_mail_sender <tag> <count> <folder>\n");
    return 2;
  }
  char go = 0;
  if (read(STDIN_FILENO, &go, 1) != 1) return 2;
  const std::string summary = vrdscreens::test::SendNumberedMails(argv[1], std::atoi(argv[2]), argv[3]);
  std::fputs(summary.c_str(), stdout);
  return 0;
}
