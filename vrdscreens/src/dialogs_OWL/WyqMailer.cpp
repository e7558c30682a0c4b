#include "vrdscreens/TWyqMailer.h"

#include "dialogs_OWL/WyqMailerImpl.h"
#include "dialogs_OWL/mail_handoff.h"

TWyqMailer::TWyqMailer() : impl_(std::make_unique<TWyqMailerImpl>()) {}

TWyqMailer::~TWyqMailer() = default;

void TWyqMailer::setWindow(HWND const window) { impl_->window = window; }
void TWyqMailer::setObject(const std::string object) { impl_->object = object; }
void TWyqMailer::setRecipient(const std::string recipient) { impl_->recipient = recipient; }
void TWyqMailer::setText(const std::string text) { impl_->text = text; }

void TWyqMailer::addAttachment(const std::string path, const std::string name) {
  impl_->attachmentPaths.push_back(path);
  impl_->attachmentNames.push_back(name);
}

HWND TWyqMailer::getWindow() const { return impl_->window; }
std::string TWyqMailer::getObject() const { return impl_->object; }
std::string TWyqMailer::getRecipient() const { return impl_->recipient; }
std::string TWyqMailer::getText() const { return impl_->text; }

int32_t TWyqMailer::getAttachments() const { return static_cast<int32_t>(impl_->attachmentPaths.size()); }

int32_t TWyqMailer::sendEmail() {
  vrd::mail::PackMailBlock(*impl_);
  return vrd::mail::HandOffMailBlock(impl_->block.get(), impl_->blockSize) ? 1 : 0;
}
