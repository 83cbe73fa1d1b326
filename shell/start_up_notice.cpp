#include "shell/start_up_notice.h"

#include <algorithm>

#include "base/text.h"
#include "shell/dialogs.h"

namespace mrl {
namespace {
// The longest text whose framed message window fits an 80-column screen.
constexpr std::size_t kLongestMessage = 77;
}  // namespace

std::string UnusedDataDirectoryText(const UnusedDataDirectory& unused, const std::string& used) {
    const std::string middle = ": " + unused.reason + ". Using ";
    const std::size_t room = kLongestMessage > middle.size() ? kLongestMessage - middle.size() : 0;
    // The names share the room; one that needs less leaves the rest to the other.
    std::size_t forGiven = std::max(room / 2, room > used.size() ? room - used.size() : 0);
    forGiven = std::min(forGiven, unused.given.size());
    const std::size_t forUsed = room - forGiven;
    return shortenInMiddle(unused.given, forGiven) + middle + shortenInMiddle(used, forUsed);
}

void ShowUnusedDataDirectory(ShellContext& ctx) {
    if (!ctx.unusedDataDirectory) return;
    ErrorBox(ctx, UnusedDataDirectoryText(*ctx.unusedDataDirectory, ctx.settings.dataDirectory.str()));
}

}  // namespace mrl
