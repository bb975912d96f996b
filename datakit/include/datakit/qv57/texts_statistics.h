// The texts of the further-statistics screens: finance labels, the possibilities legend, the
// series and records rows and their column heads.
#pragma once

#include <string>
#include <vector>

namespace datakit::qv57 {

void statisticsTexts(std::vector<std::string>& texts);

}  // namespace datakit::qv57
