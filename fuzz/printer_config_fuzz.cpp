// PRINTER.MRL of the program directory: the whole input is the file, read
// into the printer configuration and used by the readiness test.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/bios/fake_bios.h"
#include "platform/console/headless_display.h"
#include "platform/dos/host_dos.h"
#include "shell/printer_config.h"

using namespace mrl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FuzzDrive drive;
    fuzz::FuzzDrive::write(drive.prog / "PRINTER.MRL", std::string_view(reinterpret_cast<const char*>(data), size));
    HostDosOptions options;
    options.drives = drive.drives();
    options.currentDirectory = drive.data;
    auto dos = makeHostDos(options);
    HeadlessDisplay display;
    Console console(display);
    FakeBios bios;
    ShellContext shell(console, *dos, bios);
    shell.settings.programDirectory = "C:\\PROG";
    LoadPrinterConfig(shell);
    (void)PrinterReady(shell);
    return 0;
}
