// Indexed text files (NAME.idx with NAME.dat) and the default hover-help and help texts.
// NAME.idx: a 16-bit count, then for entries 0 .. count a 16-bit offset into NAME.dat and a
// 16-bit length; the texts are stored without terminators and entry 0 is never used.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit::quellatro {

struct IndexedText {
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
};

/// texts[0] is entry 0 (kept empty by the defaults); an empty text has length 0. The texts
/// must fit in 64 KB together (the offsets are 16-bit).
IndexedText buildIndexedText(const std::vector<std::string>& texts);
/// Writes NAME.idx and NAME.dat for a DOS base name ("Help\Tooltips").
bool writeIndexedText(const std::filesystem::path& installDir, const std::string& dosBaseName,
                      const std::vector<std::string>& texts);

/// The hover-help texts (Help\Tooltips) and the help topics (Help\Help, "~" breaks a line).
std::vector<std::string> defaultTooltips();
std::vector<std::string> defaultHelpTopics();

}  // namespace datakit::quellatro
