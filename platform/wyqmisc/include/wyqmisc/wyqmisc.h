// Miscellaneous services of the suite: user statements and yes/no questions
// (message boxes), amount texts, GUID texts and small path helpers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A message shown to the user: kind 0 information, 1 warning, 2 error.
int WYQ_STATEMENT(const std::string& text, int kind, const std::string& title);

// A yes/no question; answers 6 (yes) or 7 (no).
constexpr int kReponseOui = 6;
constexpr int kReponseNon = 7;
int WYQ_YESQUESTION(const std::string& text, const std::string& title, int flags);

namespace wyq::misc {

struct Statement {
  std::string text;
  int kind;
  std::string title;
};

// Headless: statements are recorded instead of shown, the latest ones only
// (at most a few hundred, in the order they were shown).
const std::vector<Statement>& Statements();
// How many statements were shown since the record was last emptied, the
// ones no longer kept included.
size_t StatementsShown();
void ClearStatements();

struct Question {
  std::string text;
  std::string title;
  int flags;
};

// Headless: questions are recorded (the latest ones only) and answered from the queue a test sets,
// oldest answer first; with the queue empty the answer is yes, the box's
// first button.
const std::vector<Question>& Questions();
void ClearQuestions();
void SetAnswers(std::vector<int> answers);

}  // namespace wyq::misc

namespace KLB {

// An amount in the suite's usual form: thousands separated by a space,
// decimals after a comma only when there are any ("10 084", "1 234,56"),
// the cents rounded from the amount's decimal value as KLB::Arrondi reads
// it, halves away from zero ("370 000 000 000 001" for 370000000000001,
// "0,13" for 0.125, "2,68" for 2.675); from 9e16 on, where no double
// has cents, the shortest digits of the amount followed by zeros
// ("1 000 000 000 000 000 000" for 1e18); "infini", "-infini" for the
// infinities, "indéfini" for not-a-number. `format` and `option` are
// accepted for the callers' sake.
std::string montant2str(double amount, const char* format, int option);

// An amount rounded to `decimals` decimals (a negative count rounds to tens,
// hundreds...), halves away from zero. What is rounded is the amount's
// decimal value, the shortest decimal text that reads back as the double:
// 10.005 gives 10.01 even though its binary value lies just below the half,
// 12345678.004999 gives 12345678.00, and an amount with no more decimals
// than asked comes back unchanged, however large (6000000000.00 stays).
// Infinities and NaN come back unchanged, zero comes back as +0.
double Arrondi(double amount, int decimals);

// A new GUID as text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case
// hexadecimal, drawn from the kernel's random source (getrandom).
std::string GenerateStringGUID();

// Path helpers; '/' and '\' both separate folders.
bool path_file_exists(const std::string& path);
// The part after the last separator.
std::string get_filename(const std::string& path);
// The file part's extension without its dot ("xml"), "" when it has none.
std::string get_extension(const std::string& path);
// The path without the file part's extension and its dot.
std::string path_remove_extension(const std::string& path);
// True when both texts are equal, ASCII letters compared without case.
bool compare_nocase(const std::string& a, const std::string& b);
// The folder part of a path with its final separator ("" when it has none).
std::string get_path(const std::string& path);
// The system's temporary folder ($TMPDIR, else /tmp) with a final '/'.
std::string get_sys_tmp_dir();
// The user's documents folder, where an output goes when no folder is
// configured: $XDG_DOCUMENTS_DIR, else $HOME, else the home folder of the
// user's account, without a final '/'. Never the root folder: when nothing
// better is known, "." (the current folder).
std::string get_user_documents_dir();
// Creates a folder and any missing parents; true when it exists afterwards.
bool create_full_path(const std::string& path);

}  // namespace KLB
