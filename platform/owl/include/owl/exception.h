// The class library's exception: what it (or an application built on it,
// such as a host's callback) throws, carrying a message. It is not a
// std::exception: a handler that reports it reads its message.
#pragma once

#include <string>
#include <utility>

namespace OWL {

class Exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}

  std::string Message;
};

}  // namespace OWL
