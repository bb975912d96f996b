// Where a file of an installation goes: the program's DOS-style name (`graphics\TextFont.spr`,
// `Graphics\Menu\Menu.bmp`) resolved under the installation folder one component at a time,
// reusing a folder that already exists in another case. The programs find files without
// regard to case, but Linux folders that differ only in case would split a data set in two.
#pragma once

#include <filesystem>
#include <string_view>

namespace datakit {

/// The native path for a DOS name below `installDir` (separators \ or /).
std::filesystem::path installPath(const std::filesystem::path& installDir, std::string_view dosName);

}  // namespace datakit
