/*
 * Collects a message in a TWyqMailerImpl and hands it to the separate mail program as one packed
 * block. The setters only store values; nothing is packed until sendEmail(), which builds the
 * block from the fields as they are then, hands it over, clears the mail folders of the
 * attachments and turns the outcome into 1 or 0. Failures with a known cause also show a message.
 */
#include "vrdscreens/TWyqMailer.h"

#include "dialogs_OWL/WyqMailerImpl.h"
#include "dialogs_OWL/mail_handoff.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

constexpr const char* kNoProgram =
    "Impossible de lancer le programme d'envoi de messages \"wyqmail02\" : le document n'a pas été envoyé.";
constexpr const char* kNoSharedMemory =
    "Impossible de transmettre le message au programme d'envoi : le document n'a pas été envoyé.";
// Adjacent literals are joined with nothing between them, so the space before the closing quote is
// what separates the words across the break.
constexpr const char* kNotRead =
    "Le programme d'envoi de messages \"wyqmail02\" s'est arrêté sans prendre le message : le document n'a pas "
    "été envoyé.";
constexpr const char* kBusy =
    "Un autre envoi de message est en cours depuis trop longtemps : le document n'a pas été envoyé. Réessayez "
    "lorsqu'il sera terminé.";

}  // namespace

TWyqMailer::TWyqMailer() : impl_(std::make_unique<TWyqMailerImpl>()) { wyq::Trace trace("TWyqMailer::TWyqMailer"); }

// Defined where TWyqMailerImpl is complete, which unique_ptr needs in order to delete it.
TWyqMailer::~TWyqMailer() { wyq::Trace trace("TWyqMailer::~TWyqMailer"); }

void TWyqMailer::setWindow(HWND const window) {
  wyq::Trace trace("TWyqMailer::setWindow", "window", window);
  impl_->window = window;
}

void TWyqMailer::setObject(const std::string object) {
  wyq::Trace trace("TWyqMailer::setObject", "object", object);
  impl_->object = object;
}

void TWyqMailer::setRecipient(const std::string recipient) {
  wyq::Trace trace("TWyqMailer::setRecipient", "recipient", recipient);
  impl_->recipient = recipient;
}

void TWyqMailer::setText(const std::string text) {
  wyq::Trace trace("TWyqMailer::setText", "text", text);
  impl_->text = text;
}

// Paths and names are parallel lists: entry i of one belongs to entry i of the other, so both must
// grow together. Repeated paths are kept and counted again by getAttachments().
void TWyqMailer::addAttachment(const std::string path, const std::string name) {
  wyq::Trace trace("TWyqMailer::addAttachment", "path", path, "name", name);
  impl_->attachmentPaths.push_back(path);
  impl_->attachmentNames.push_back(name);
}

HWND TWyqMailer::getWindow() const {
  wyq::Trace trace("TWyqMailer::getWindow");
  return trace.result(impl_->window);
}

std::string TWyqMailer::getObject() const {
  wyq::Trace trace("TWyqMailer::getObject");
  return trace.result(impl_->object);
}

std::string TWyqMailer::getRecipient() const {
  wyq::Trace trace("TWyqMailer::getRecipient");
  return trace.result(impl_->recipient);
}

std::string TWyqMailer::getText() const {
  wyq::Trace trace("TWyqMailer::getText");
  return trace.result(impl_->text);
}

int32_t TWyqMailer::getAttachments() const {
  wyq::Trace trace("TWyqMailer::getAttachments");
  return trace.result(static_cast<int32_t>(impl_->attachmentPaths.size()));
}

int32_t TWyqMailer::sendEmail() {
  wyq::Trace trace("TWyqMailer::sendEmail");
  // Packing replaces the block of an earlier send but leaves the fields alone: a second call sends
  // the same texts and attachment list unless the caller changes them.
  vrd::mail::PackMailBlock(*impl_);
  const vrd::mail::HandOff outcome = vrd::mail::HandOffMailBlock(impl_->block.get(), impl_->blockSize);
  // Documents made only to be mailed are not kept once the mailer has read
  // them, nor when it could not be given them.
  vrd::mail::RemoveMailFoldersOf(impl_->attachmentPaths);
  // Only Read gives 1, and it means that the mail program took the block, not that the message was
  // delivered.
  switch (outcome) {
    case vrd::mail::HandOff::Read:
      return trace.result(1);
    case vrd::mail::HandOff::NoProgram:
      WYQ_STATEMENT(kNoProgram, 2, "");
      return trace.result(0);
    case vrd::mail::HandOff::NoSharedMemory:
      WYQ_STATEMENT(kNoSharedMemory, 2, "");
      return trace.result(0);
    case vrd::mail::HandOff::NotRead:
      WYQ_STATEMENT(kNotRead, 2, "");
      return trace.result(0);
    case vrd::mail::HandOff::Busy:
      WYQ_STATEMENT(kBusy, 2, "");
      return trace.result(0);
  }
  return trace.result(0);
}
