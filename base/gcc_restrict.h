#pragma once
// GCC 12 at -O3 reports an overlap in std::string's copy of a short text
// that cannot happen (GCC bug 105329, -Wrestrict). These two wrap the one
// statement it flags, so the warning stays on everywhere else.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#define MRL_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define MRL_GCC12_RESTRICT_FALSE_POSITIVE_END _Pragma("GCC diagnostic pop")
#else
#define MRL_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
#define MRL_GCC12_RESTRICT_FALSE_POSITIVE_END
#endif
