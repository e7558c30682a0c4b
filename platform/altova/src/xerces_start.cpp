#include "xerces_start.h"

#include <mutex>
#include <new>
#include <string>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/util/PanicHandler.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "altova/exception.h"
#include "altova/node.h"

namespace altova::detail {
namespace {

// Xerces-C's own panic ends the process with exit() where it stands, inside
// the kit's start under the kit's lock, whose process-wide end then waits for
// that same lock for ever. Xerces-C panics when it cannot go on: when its
// start fails part-way (memory running out among its static data), or when a
// mutex of its own fails. The kit's handler throws the kit's exception
// instead, out to the caller; the lock is let go on the way. Where Xerces-C
// calls it where nothing may be thrown (a destructor), the runtime ends the
// process at once (std::terminate), running no destructor that would wait.
class ThrowingPanic final : public xercesc::PanicHandler {
public:
    void panic(const PanicReasons reason) override {
        throw CAltovaException(0, "Xerces-C cannot go on (panic " + std::to_string(static_cast<int>(reason)) +
                                      "): the kit cannot use it in this process");
    }
};

constexpr const char* kStartFailed = "Xerces-C failed to start: the kit cannot use it in this process";

std::mutex g_mutex;  // held while Xerces-C is started, readied or shut down
bool g_started = false;  // the kit called Initialize and owes it a Terminate
bool g_ready = false;    // the first uses made
// Xerces-C's start failed part-way. It counted the start first, so it is
// neither started again (Initialize would only count) nor shut down (what it
// would free was never made): nothing of it is used again in this process.
bool g_failed = false;

// Never destroyed: Xerces-C keeps it until it is shut down, which a start
// that failed never is. Made in place, so that making it needs no memory.
alignas(ThrowingPanic) unsigned char g_panicPlace[sizeof(ThrowingPanic)];
ThrowingPanic* g_panic = nullptr;

// Xerces-C fills some tables of its own on their first use, without a lock:
// DOMDocumentImpl::isKidOK its table of which node may hold which, on the
// first insertion into any document. Threads building their first documents
// at once would all write it; the kit makes that first use here, under its
// lock, before it makes any document, so that they only read it.
void FirstUses() {
    xercesc::DOMDocument* document = xercesc::DOMImplementation::getImplementation()->createDocument();
    struct Released {
        xercesc::DOMDocument* document;
        ~Released() { document->release(); }
    } released{document};
    document->appendChild(document->createElement(u"first"));
}

}  // namespace

void EnsureXerces() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_ready) {
        return;
    }
    if (g_failed) {
        throw CAltovaException(0, kStartFailed);
    }
    if (!g_started) {
        if (g_panic == nullptr) {
            g_panic = new (g_panicPlace) ThrowingPanic;
        }
        try {
            // The panic handler is Xerces-C's only when the kit starts it
            // first in the process: a start by another of its users before
            // is only counted.
            xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale, nullptr, g_panic);
        } catch (...) {
            g_failed = true;
            throw;  // the panic's exception, or memory that ran out
        }
        g_started = true;
    }
    FirstUses();  // what it throws, memory running out, leaves it to the next call
    g_ready = true;
}

void StopXerces() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_started) {
        xercesc::XMLPlatformUtils::Terminate();
        g_started = false;
        g_ready = false;
    }
}

}  // namespace altova::detail
