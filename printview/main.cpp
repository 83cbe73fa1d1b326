// mrl_printview: turns a captured printer stream (what a chart printout sent
// to LPT1) into pictures of the printed pages: PNG (one file per page) or
// one PDF. Each page is written as soon as it ends, so a stream of any
// length needs the memory of one page.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "mrl_version.h"
#include "printing/pages/page_pdf.h"
#include "printing/pages/page_png.h"
#include "printing/print_stream.h"

namespace {

constexpr const char* kUsage =
    "Usage: mrl_printview [-E | -I] [--dots] [--pdf [--paper a4|letter] [--upright]]\n"
    "                     STREAM OUTPUT\n"
    "Draws the pages a 9-pin printer prints from STREAM (a captured printout; - for\n"
    "standard input) into OUTPUT (- for standard output). A form is 11 inches long,\n"
    "or as the stream's ESC C sets it; what is printed past its end goes on on the\n"
    "next form, as on continuous paper.\n"
    "\n"
    "  -E, -I          the stream is for an Epson FX / IBM Graphics or Proprinter\n"
    "                  (default: told from the stream)\n"
    "  --dots          PNG with one pixel per printer dot (60 x 72 per inch); the\n"
    "                  default is square pixels at 360 per inch\n"
    "  --pdf           one PDF, each form at its true size on a sheet\n"
    "  --paper SIZE    the sheet, a4 (default) or letter; it frames the form (a\n"
    "                  longer form makes a longer sheet)\n"
    "  --upright       the PDF's sheets turned so that a chart reads upright on\n"
    "                  the screen\n"
    "  --help          this text\n"
    "  --version       the version\n"
    "\n"
    "PNG pages after the first go to OUTPUT-2.png, OUTPUT-3.png, ...; standard output\n"
    "takes one PNG page. Exit status: 0 pages written; 1 nothing printed, or a file\n"
    "that cannot be read or written; 2 a wrong command line.\n";

struct Options {
    // Stays empty unless -E or -I is given, which leaves the reader to tell the model from the
    // stream.
    mrl::StreamModel model;
    bool dots = false, pdf = false;
    mrl::PaperSize paper = mrl::PaperSize::A4;
    bool upright = false;
    std::string input, output;
};

// Returns the exit status so that parse can report and set exitCode in one expression.
int usageError(const std::string& message) {
    std::fprintf(stderr, "mrl_printview: %s\nTry 'mrl_printview --help' for more information.\n", message.c_str());
    return 2;
}

// The options, or the exit code when the command line says to stop.
std::optional<Options> parse(const std::vector<std::string>& args, int& exitCode) {
    Options o;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes effect as soon as it is reached: arguments after it are not looked at, but a wrong
        // one before it has already ended the parse.
        if (a == "--help" || a == "--version") {
            if (a == "--help") std::fputs(kUsage, stdout);
            else std::printf("mrl_printview (Marklore) %s\n", kMrlVersion);
            exitCode = 0;
            return std::nullopt;
        }
        // The letter after the dash names the model; when both options are given, the later one
        // wins.
        if (a == "-E" || a == "-I") o.model = mrl::printerModelOfLetter(a[1]);
        else if (a == "--dots") o.dots = true;
        else if (a == "--pdf") o.pdf = true;
        else if (a == "--upright") o.upright = true;
        else if (a == "--paper" || a.rfind("--paper=", 0) == 0) {
            std::string size;
            if (a == "--paper") {
                // Steps onto the value, so the loop does not take it for a file name. The comma
                // expression sets exitCode first, then returns no options.
                if (++i == args.size()) return exitCode = usageError("--paper needs a4 or letter"), std::nullopt;
                size = args[i];
            } else {
                // 8 is the length of "--paper=", so "--paper=a4" leaves "a4".
                size = a.substr(8);
            }
            if (size != "a4" && size != "letter") return exitCode = usageError("unknown paper size '" + size + "'"), std::nullopt;
            o.paper = size == "a4" ? mrl::PaperSize::A4 : mrl::PaperSize::Letter;
        } else if (a.size() > 1 && a[0] == '-') {
            return exitCode = usageError("unknown option '" + a + "'"), std::nullopt;
        } else {
            // A lone "-" also lands here, as the test above wants more than one character; it
            // stands for standard input or output.
            files.push_back(a);
        }
    }
    if (files.size() != 2) return exitCode = usageError("give a STREAM and an OUTPUT"), std::nullopt;
    o.input = files[0];
    o.output = files[1];
    return o;
}

// The first page keeps the name as given; index 1 turns "out/chart.png" into "out/chart-2.png", in
// the same directory and with the same extension.
std::filesystem::path pageFile(const std::filesystem::path& first, std::size_t index) {
    if (index == 0) return first;
    std::filesystem::path p = first;
    p.replace_filename(first.stem().string() + "-" + std::to_string(index + 1) + first.extension().string());
    return p;
}

// The open input, or null with the one-line reason already written.
std::FILE* openInput(const std::string& name) {
    if (name == "-") return stdin;
    std::FILE* in = std::fopen(name.c_str(), "rb");
    struct stat st {};
    // fopen can open a directory for reading, with the failure showing only at the first read, so
    // a directory is turned away here.
    if (in != nullptr && (::fstat(fileno(in), &st) != 0 || S_ISDIR(st.st_mode))) {
        std::fclose(in);
        in = nullptr;
    }
    if (in == nullptr) std::fprintf(stderr, "mrl_printview: cannot read %s\n", name.c_str());
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = parse(std::vector<std::string>(argv + 1, argv + argc), exitCode);
    if (!options) return exitCode;
    const Options& o = *options;
    const bool toStdout = o.output == "-";

    std::FILE* in = openInput(o.input);
    if (in == nullptr) return 1;

    std::string error;
    std::size_t pngPages = 0;
    mrl::PdfPages pdf(mrl::PdfSheet(o.paper, o.upright));
    // Called from inside feed and finish, once for each printed page. A reason left in error makes
    // the answer false, which stops the reader, and the code after the loop reports it.
    mrl::PrintStreamReader reader(o.model, [&](const mrl::PrintedPage& page) {
        if (o.pdf) {
            error = pdf.add(page);
        } else if (toStdout && pngPages > 0) {
            // The first page has already gone to standard output by the time a second one ends, so
            // this run writes one picture and still exits with 1.
            error = "standard output takes one PNG page; this stream prints more (use a file name or --pdf)";
        } else {
            const mrl::PngScale scale = o.dots ? mrl::kOnePixelPerDot : mrl::kSquarePixels;
            error = toStdout ? mrl::writePagePng(page, stdout, scale) : mrl::writePagePng(page, pageFile(o.output, pngPages), scale);
        }
        // Raised after the page is written, so the first page sees 0 and gets the plain output
        // name.
        ++pngPages;
        return error.empty();
    });

    std::vector<char> buffer(1 << 16);
    bool readFailed = false;
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        // The bytes are fed before the short read is looked at, so the last partial buffer is
        // drawn too. A false answer means the sink has refused a page.
        if (n > 0 && !reader.feed(std::string_view(buffer.data(), n))) break;
        // A short count means end of file or an error, and ferror tells which. Input of exactly
        // 65536 bytes takes a second read, which returns 0 and ends the loop.
        if (n < buffer.size()) {
            readFailed = std::ferror(in) != 0;
            break;
        }
    }
    if (in != stdin) std::fclose(in);
    // Leaves before finish, so the page in progress is not drawn and no PDF is saved; PNG pages
    // that ended earlier stay on disk.
    if (readFailed) {
        std::fprintf(stderr, "mrl_printview: cannot read %s\n", o.input.c_str());
        return 1;
    }
    // Hands on the page still in progress, which can set error through the sink; that is why error
    // is tested again below.
    if (error.empty()) reader.finish();
    // These notes go to standard error, as standard output may be carrying the picture, and they
    // do not change the exit status.
    if (reader.unknownBytes() > 0)
        std::fprintf(stderr, "mrl_printview: %zu unknown bytes skipped\n", reader.unknownBytes());
    if (reader.clippedColumns() > 0)
        std::fprintf(
            stderr,
            "mrl_printview: %zu image columns beyond the 8-inch print line left out, as the printer leaves them\n",
            reader.clippedColumns());
    // Filled in by finish, so it stays empty when the sink stopped the reading early.
    if (!reader.endedInside().empty())
        std::fprintf(stderr, "mrl_printview: the stream ends inside %s\n", reader.endedInside().c_str());
    if (error.empty() && reader.pagesHandedOn() == 0) error = "nothing printed in " + o.input;
    // The PDF is written only once every page has been added without an error, unlike the PNG
    // files, which are written as their pages end.
    if (error.empty() && o.pdf) error = toStdout ? pdf.save(stdout) : pdf.save(std::filesystem::path(o.output));
    if (!error.empty()) {
        std::fprintf(stderr, "mrl_printview: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
