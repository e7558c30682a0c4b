/*
 * Keeps a code and its own copy of the message text in the base exception; the pointer what()
 * gives is valid only while that exception lives.
 */
#include "altova/exception.h"

#include <utility>

namespace altova {

CAltovaException::CAltovaException(int code, std::string message, bool /*userException*/)
    : m_code(code), m_message(std::move(message)) {}

CAltovaException::~CAltovaException() = default;

const char* CAltovaException::what() const noexcept { return m_message.c_str(); }

CXmlException::CXmlException(int code, std::string message)
    : CAltovaException(code, std::move(message)) {}

CXmlException::~CXmlException() = default;

}  // namespace altova
