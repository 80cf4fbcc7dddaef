// VARNEL_LIFETIME_BOUND marks a parameter whose bytes the result views, so
// that a compiler that knows the attribute (clang) warns when the result
// outlives a temporary passed there:
//
//   const auto zone = parse_zone_file(std::vector<std::byte>(...));  // warns: the vector dies here
//
// Compilers without it ignore the mark; the functions also refuse owning
// temporaries outright (see zone_file.h).
#pragma once

#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define VARNEL_LIFETIME_BOUND [[clang::lifetimebound]]
#endif
#endif
#ifndef VARNEL_LIFETIME_BOUND
#define VARNEL_LIFETIME_BOUND
#endif
