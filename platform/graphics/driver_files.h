#pragma once
// The graphics kernel's driver files: small descriptor files of the suite's
// own, one per adapter family, read from the program directory at start-up.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mrl {

// Reads a driver file of the driver directory by name; nullopt when it is not there.
using DriverFileReader = std::function<std::optional<std::string>(const std::string& name)>;

// Driver files in a host directory, names matched without regard to case.
DriverFileReader driverFilesIn(const std::filesystem::path& directory);

// Driver files are small; anything longer is not one of ours.
constexpr std::size_t kMaxDriverFileSize = 4096;

// The first line of every driver file.
constexpr std::string_view kDriverSignature = "Marklore graphics driver 1";

// True when the text is a driver file that names `adapter` ("VGA", "EGA",
// "CGA") on its "adapters=" line.
bool driverServes(std::string_view content, std::string_view adapter);

}  // namespace mrl
