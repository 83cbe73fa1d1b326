#pragma once
// The grade scale most report tests chart with: the default labels with
// cutoffs 90, 90, 90, 80, 80, 80, 70, 70, 70, 60, 60, 60, 0. (The target
// links mrl_formats.)
#include "formats/data_files.h"

namespace mrl::testing {

inline datafiles::GradeScaleRecord tenPointScale() {
    datafiles::GradeScaleRecord s;
    s.marker = "";
    s.cutoffs = {90, 90, 90, 80, 80, 80, 70, 70, 70, 60, 60, 60, 0};
    return s;
}

}  // namespace mrl::testing
