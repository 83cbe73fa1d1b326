/*
 * Each instance owns one uniquely named folder under the system's temporary directory and deletes
 * it with its contents on destruction. The helpers take paths relative to that folder, create
 * missing parents and return the full path.
 */
#pragma once
// A temporary host folder with helpers to lay out files, removed at the end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace mrl::testing {

class TempTree {
public:
    TempTree() {
        std::string templ = (std::filesystem::temp_directory_path() / "mrl-dos-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the final name
        // is known only afterwards.
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
        root_ = templ;
    }
    ~TempTree() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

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
        // The content goes in first, while the file is still writable.
        auto p = file(rel, content);
        ::chmod(p.c_str(), 0444);
        return p;
    }

private:
    std::filesystem::path root_;
};

}  // namespace mrl::testing
