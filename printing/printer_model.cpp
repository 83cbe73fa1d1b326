/*
 * Looks up the fixed description of each printer model, by model or by its letter.
 */
#include "printing/printer_model.h"

namespace mrl {

namespace {

constexpr PrinterModelInfo kEpsonFx{'E', "Epson FX", false, true, true};
constexpr PrinterModelInfo kIbmGraphics{'I', "IBM Graphics/Proprinter", true, false, false};

}  // namespace

const PrinterModelInfo& modelInfo(PrinterModel model) {
    return model == PrinterModel::IbmGraphics ? kIbmGraphics : kEpsonFx;
}

std::optional<PrinterModel> printerModelOfLetter(char letter) {
    // Folds only a to z, whatever the locale: 'e' becomes 'E', and '2' stays and matches no model.
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    for (PrinterModel model : kPrinterModels)
        if (modelInfo(model).letter == upper) return model;
    return std::nullopt;
}

}  // namespace mrl
