#include "report_session/page_setup_watch.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "owl/printer.h"
#include "report_session/input.h"
#include "report_session/settings_folder.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"
#include "vrdpagefmt/global_config.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/wyqmisc.h"

namespace fuzz::session {
namespace {

using vrdscreens::dialogs::PageSetup;

size_t MessagesShown() { return wyq::misc::StatementsShown() + KLB::MessagesShown(); }

// A set-up accepted with a change, while its window's step has not returned.
struct Accepted {
  std::vector<std::string> texts;  // header and footer texts the user gave the pages
  PageSetup shown;
  size_t messages;          // shown before the window acted on the answer
  size_t messages_after;    // shown before whatever came next (a set-up)
  bool unwritable;
  bool during_output;
  int32_t jobs;             // the latest job when it was accepted
  bool followed = false;    // another set-up came after it
};
std::vector<Accepted> g_pending;

// The header and footer texts an accepted set-up put in force, until the
// next job.
struct Expected {
  bool active = false;
  int32_t after_job = 0;
  int32_t before_job = 0;  // 0: no set-up came after it
  std::vector<std::string> texts;
};
Expected g_dressing;

void Trace(const std::string& line) {
  if (const Input* in = World::Get().input) in->Trace(line);
}

void Followed() {
  if (!g_pending.empty() && !g_pending.back().followed) {
    g_pending.back().followed = true;
    g_pending.back().messages_after = MessagesShown();
  }
  if (g_dressing.active && g_dressing.before_job == 0) g_dressing.before_job = OWL::spooler::LastJobNumber() + 1;
}

bool Changes(const PageSetup& shown, const PageSetup& chosen) {
  return shown.margin_left != chosen.margin_left || shown.margin_top != chosen.margin_top ||
         shown.margin_right != chosen.margin_right || shown.margin_bottom != chosen.margin_bottom ||
         (shown.orientation == 1) != (chosen.orientation == 1) || shown.header != chosen.header ||
         shown.footer != chosen.footer || shown.numbering != chosen.numbering ||
         shown.margin_footer != chosen.margin_footer || shown.header_on != chosen.header_on ||
         shown.footer_mode != chosen.footer_mode || shown.footer_file != chosen.footer_file ||
         shown.first_page != chosen.first_page;
}

// The texts a set-up gives every page: its header, when shown, and its own
// footer text (footer mode 2), when the user changed them.
std::vector<std::string> Dressing(const PageSetup& shown, const PageSetup& chosen) {
  std::vector<std::string> texts;
  if (chosen.header_on && !chosen.header.empty() && (!shown.header_on || shown.header != chosen.header))
    texts.push_back(chosen.header);
  if (chosen.footer_mode == 2 && !chosen.footer.empty() &&
      (shown.footer_mode != 2 || shown.footer != chosen.footer))
    texts.push_back(chosen.footer);
  return texts;
}

// The first job started after the set-up (and before the next one): each of
// its pages shows the set-up's texts.
void CheckNextJob() {
  if (!g_dressing.active) return;
  for (const OWL::PrintJob& job : OWL::spooler::Jobs()) {
    if (job.number <= g_dressing.after_job) continue;
    if (g_dressing.before_job != 0 && job.number >= g_dressing.before_job) break;
    if (!job.ended) return;  // looked at once it is over
    g_dressing.active = false;
    for (size_t page = 0; page < job.pages.size(); ++page)
      for (const std::string& text : g_dressing.texts) {
        bool shown = false;
        for (const std::string& line : job.pages[page].texts) shown = shown || line.find(text) != std::string::npos;
        if (shown) continue;
        std::fprintf(stderr, "page %zu of %zu of the job \"%s\" lacks \"%s\", which the user's page set-up gave it\n",
                     page + 1, job.pages.size(), job.document.c_str(), text.c_str());
        Fail("a page set-up the user accepted did not reach the next print job");
      }
    Trace("the next print job shows the page set-up accepted");
    return;
  }
  if (g_dressing.before_job != 0) g_dressing.active = false;  // another set-up came first
}

}  // namespace

void PageSetupAnswered(const PageSetup& shown, const PageSetup* chosen, bool during_output) {
  Followed();
  if (!chosen || !Changes(shown, *chosen)) return;
  g_pending.push_back({Dressing(shown, *chosen), shown, MessagesShown(), 0, SettingsUnwritable(), during_output,
                       OWL::spooler::LastJobNumber()});
}

void PrinterSetupAnswered() { Followed(); }

void PageSetupSavedElsewhere(std::vector<std::string> texts) {
  Followed();
  g_dressing = {true, OWL::spooler::LastJobNumber(), 0, std::move(texts)};
}

void CheckPageSetups() {
  std::vector<Accepted> pending;
  pending.swap(g_pending);
  const auto told = [](const Accepted& setup) {
    return (setup.followed ? setup.messages_after : MessagesShown()) > setup.messages;
  };
  // A set-up the user was told nothing about is in force for the next job.
  for (const Accepted& setup : pending) {
    if (told(setup) || setup.texts.empty() || setup.during_output) continue;
    Trace("the page set-up accepted dresses the pages of the next print job");
    g_dressing = {true, setup.jobs, setup.followed ? -1 : 0, setup.texts};
  }
  if (g_dressing.before_job == -1) g_dressing = {};  // replaced at once: nothing to look for
  CheckNextJob();
  for (const Accepted& setup : pending) {
    if (!setup.unwritable) continue;
    if (!told(setup)) Fail("a page set-up the settings file could not take was dropped without a word");
    // Told it could not be kept: the configuration is as the window showed.
    const vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
    if (!setup.followed && ((config.orientation.get() == 1) != (setup.shown.orientation == 1) ||
                            config.entete.get() != setup.shown.header_on ||
                            config.mode_pied_page.get() != setup.shown.footer_mode))
      Fail("a page set-up that could not be saved changed the configuration");
  }
}

void ForgetPageSetups() {
  g_pending.clear();
  g_dressing = {};
}

}  // namespace fuzz::session
