#pragma once
// A fresh temporary host folder for one test or benchmark, with shortcuts to
// lay out folders and files in it; everything inside is removed at the end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace mrl::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "mrl") {
        std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp: " + templ);
        root_ = std::filesystem::canonical(templ);
    }
    ~TempFolder() {
        // A folder left without write or search permission would keep its
        // contents from being removed: give the owner those back first.
        makeRemovable(root_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    // The subfolder rel (made with its parents).
    std::filesystem::path dir(const std::string& rel) const {
        std::filesystem::create_directories(root_ / rel);
        return root_ / rel;
    }
    // The file rel holding content (its folders made as needed).
    std::filesystem::path file(const std::string& rel, const std::string& content = "x") const {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    // As file(), then made read-only for everyone.
    std::filesystem::path readOnlyFile(const std::string& rel, const std::string& content = "x") const {
        auto p = file(rel, content);
        ::chmod(p.c_str(), 0444);
        return p;
    }

private:
    static void makeRemovable(const std::filesystem::path& folder) {
        std::error_code ec;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code statusError;
            if (it->symlink_status(statusError).type() == std::filesystem::file_type::directory)
                makeRemovable(it->path());
        }
    }

    std::filesystem::path root_;
};

// A whole file's bytes ("" when it cannot be read).
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace mrl::testing
