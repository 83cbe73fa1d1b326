#pragma once
// A document for standard output, held back until the run has succeeded (a
// run that fails midway writes nothing there): in memory while it is small,
// then in an unnamed temporary file, so that a damaged data file's thousands
// of charts never become the program's memory.
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace mrl::report {

class SpooledText {
public:
    // Throws OutputError when the temporary file cannot take the text.
    void append(std::string_view text);
    // False when the text cannot be read back (the stream's state says
    // whether it was written).
    bool copyTo(std::ostream& out);

private:
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::string memory_;
    std::unique_ptr<std::FILE, Close> file_;
};

}  // namespace mrl::report
