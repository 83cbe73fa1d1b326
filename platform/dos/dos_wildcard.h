#pragma once
// The wildcard rules of the DOS directory search, applied to host names that
// are not cut to 8.3: pattern and name are each split at their last dot into
// a name part and an extension part, and the parts are matched separately
// without regard to case. In a part, "*" matches the rest of the part and
// whatever follows it in the pattern part is ignored; "?" matches one
// character, or none at the end of the part. A pattern without a dot has an
// empty extension part, so it matches only names without an extension.
#include <string_view>

namespace mrl {

bool matchesDosPattern(std::string_view pattern, std::string_view name);

// True when the pattern has a "*" or "?".
bool hasWildcards(std::string_view pattern);

}  // namespace mrl
