// The wording of the league screens' and the turn screen desk's fixed texts.
#pragma once

#include <string>
#include <vector>

namespace datakit::qv57 {

/// Words the league screens' and the desk's entries of the default text table.
void leagueScreenTexts(std::vector<std::string>& texts);

}  // namespace datakit::qv57
