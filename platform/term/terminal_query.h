#pragma once
// Asking the terminal something and reading its answer.
#include <functional>
#include <string>
#include <string_view>

namespace mrl {

// Writes `query` to outFd and reads from inFd until `complete` holds for
// what came back, 4096 bytes came, or `timeoutMs` passed. Keys typed
// meanwhile are in the reply too: the caller hands it to the key decoder,
// which drops the answers and keeps the keys.
std::string queryTerminal(int inFd, int outFd, std::string_view query,
                          const std::function<bool(std::string_view)>& complete, int timeoutMs);

// True when `reply` holds DA1's answer ESC [ ? ... c, which every terminal
// of the VT100 family gives, so a query followed by DA1 ends with it.
bool da1Answered(std::string_view reply);

}  // namespace mrl
