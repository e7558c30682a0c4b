// Xerces-C's accessors of a character data's text (text, CDATA section,
// comment, processing instruction), defined here as the library defines them.
// The library calls them through its procedure linkage table, so every read
// of a text, the library's own included, runs this program's copy: compiled
// like the tests (with ThreadSanitizer in the thread tests' build), which
// then sees the store each read makes, the terminating zero of the buffer
// (DOMBuffer::getRawBuffer). The library itself is not instrumented, and
// what it does is hidden from ThreadSanitizer.
#include "xerces_text_stores.h"

#include <xercesc/dom/impl/DOMCharacterDataImpl.hpp>
#include <xercesc/dom/impl/DOMStringPool.hpp>

namespace {

thread_local std::uint64_t t_reads = 0;

}  // namespace

namespace XERCES_CPP_NAMESPACE {

const XMLCh* DOMCharacterDataImpl::getNodeValue() const {
    ++t_reads;
    return fDataBuf->getRawBuffer();
}

const XMLCh* DOMCharacterDataImpl::getData() const {
    ++t_reads;
    return fDataBuf->getRawBuffer();
}

}  // namespace XERCES_CPP_NAMESPACE

namespace altova::test {

std::uint64_t TextReadsOnThisThread() { return t_reads; }

}  // namespace altova::test
