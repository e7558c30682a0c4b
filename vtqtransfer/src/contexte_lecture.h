// Where an import is reading (a household, a form, an adviser), kept for the
// message of a refusal. A place is left when its reading ends normally; an
// exception leaves it in place, so that the import that catches it can say
// where the reading stopped.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "vtqtransfer/TEchangeXmlImpl.h"

namespace vtqtransfer {

class ContexteLecture {
 public:
  ContexteLecture(TEchangeXmlImpl& impl, std::string lieu)
      : impl_(impl), exceptions_(std::uncaught_exceptions()) {
    impl_.contexteLecture_.push_back(std::move(lieu));
  }
  ~ContexteLecture() {
    if (std::uncaught_exceptions() == exceptions_ && !impl_.contexteLecture_.empty()) {
      impl_.contexteLecture_.pop_back();
    }
  }
  ContexteLecture(const ContexteLecture&) = delete;
  ContexteLecture& operator=(const ContexteLecture&) = delete;

 private:
  TEchangeXmlImpl& impl_;
  int exceptions_;
};

}  // namespace vtqtransfer
