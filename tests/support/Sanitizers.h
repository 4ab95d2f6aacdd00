#pragma once
// What the sanitizer build cannot run. AddressSanitizer reserves terabytes of address space
// for its shadow memory at start, so a test that limits the address space skips itself there:
//     if (UnderAddressSanitizer) GTEST_SKIP() << NoAddressSpaceLimitUnderAddressSanitizer;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool UnderAddressSanitizer = true;
#else
inline constexpr bool UnderAddressSanitizer = false;
#endif
#else
inline constexpr bool UnderAddressSanitizer = false;
#endif

inline constexpr const char* NoAddressSpaceLimitUnderAddressSanitizer =
    "AddressSanitizer reserves its shadow memory beyond any address-space limit";
