// Exceptions of the data-binding kit.
#pragma once

#include <exception>
#include <string>

namespace altova {

// Every failure of the kit. Callers read the text; the code is 0 everywhere.
// The constructor takes the kit's third argument, a flag that nothing reads,
// and does not keep it.
class CAltovaException : public std::exception {
public:
    CAltovaException(int code, std::string message, bool userException = false);
    ~CAltovaException() override;

    int GetCode() const { return m_code; }
    const std::string& GetInfo() const { return m_message; }
    const char* what() const noexcept override;

private:
    int m_code;
    std::string m_message;
};

// A failure about an XML document or a value read from one ("Validation error").
class CXmlException : public CAltovaException {
public:
    CXmlException(int code, std::string message);
    ~CXmlException() override;
};

// The texts the kit throws with.
namespace messages {
inline constexpr const char* kNotConvertable = "Values are not convertable";
inline constexpr const char* kOutOfRange = "Out of range!";
inline constexpr const char* kFormatError = "Format error";
inline constexpr const char* kTypesIncompatible = "Types incompatible!";
inline constexpr const char* kValidationError = "Validation error";
inline constexpr const char* kNoNode = "The object designates no node";
inline constexpr const char* kNoOccurrence = "No occurrence at this index";
// GetNext with an object that is not one of the member's occurrences under
// the node asked (placed elsewhere since, or never there).
inline constexpr const char* kNotAnOccurrence = "The current object is not an occurrence of this member";
}  // namespace messages

}  // namespace altova
