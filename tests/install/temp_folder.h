/*
 * Gives a test its own uniquely named directory, which lives as long as the TempFolder object. The
 * helpers take paths relative to that root, create missing parent folders and return the full
 * path, so a test can build a tree and hand its parts to a program. Afterwards readFile fetches
 * results byte for byte for comparison.
 */
#pragma once
// A temporary host folder for one test, removed at its end (read-only
// files inside it included).
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace mrl::testing {

class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X's in place, so the template must be a writable string.
        std::string templ = (std::filesystem::temp_directory_path() / "mrl-install-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
        root_ = templ;
    }
    ~TempFolder() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dir(const std::string& rel) const {
        std::filesystem::create_directories(root_ / rel);
        return root_ / rel;
    }
    std::filesystem::path file(const std::string& rel, const std::string& content = "x") const {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    std::filesystem::path readOnlyFile(const std::string& rel, const std::string& content = "x") const {
        auto p = file(rel, content);
        ::chmod(p.c_str(), 0444);
        return p;
    }

private:
    std::filesystem::path root_;
};

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace mrl::testing
