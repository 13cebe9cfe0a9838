#pragma once

// ROLLBOMB_ADDRESS_SANITIZER is 1 in a build with the address sanitizer, whichever compiler made it: GCC
// says so with __SANITIZE_ADDRESS__, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ROLLBOMB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROLLBOMB_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ROLLBOMB_ADDRESS_SANITIZER
#define ROLLBOMB_ADDRESS_SANITIZER 0
#endif
