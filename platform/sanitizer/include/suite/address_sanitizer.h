// Whether this translation unit is built with AddressSanitizer:
// SUITE_ADDRESS_SANITIZER is 1 then, else 0. GCC says so with
// __SANITIZE_ADDRESS__, clang only through __has_feature(address_sanitizer).
// Memory pools hand out plain allocations when it is 1, so that a use after
// free of pooled memory is caught like any other.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define SUITE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef SUITE_ADDRESS_SANITIZER
#define SUITE_ADDRESS_SANITIZER 0
#endif

// A build configured with the sanitizers (SUITE_SANITIZERS: the test build and
// the fuzzing build) must see them here, whatever its compiler.
#if defined(SUITE_SANITIZED_BUILD) && !SUITE_ADDRESS_SANITIZER
#error "built with AddressSanitizer, but this compiler's way of saying so is not recognised"
#endif
