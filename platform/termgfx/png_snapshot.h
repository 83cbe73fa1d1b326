#pragma once
// The graphics screen as a PNG: one pixel per framebuffer pixel, a 16-entry
// palette of the frame's colours. Used for kitty's payload and for the
// numbered snapshots of MRL_SNAPSHOT_DIR.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// zlib's compression level of the snapshots (and so of their exact bytes).
constexpr int kSnapshotPngLevel = 3;

std::vector<std::uint8_t> encodePng(const Framebuffer& frame, int compressionLevel = kSnapshotPngLevel);

// "chart-0001.png" for counter 1.
std::string snapshotFileName(int counter);

// Writes `frame` as snapshotFileName(counter) in `dir` (through a temporary
// name, so a reader never sees half a file). Returns the path written;
// throws std::runtime_error when the file cannot be written.
std::filesystem::path writePngSnapshot(const std::filesystem::path& dir, int counter, const Framebuffer& frame);

}  // namespace mrl
