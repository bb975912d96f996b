#include "datakit/install_path.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace datakit {
namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

std::filesystem::path installPath(const std::filesystem::path& installDir, std::string_view dosName) {
    std::filesystem::path out = installDir;
    std::string part;
    auto flush = [&] {
        if (part.empty()) return;
        std::string chosen = part;
        std::error_code ec;
        if (std::filesystem::is_directory(out, ec)) {
            // An exact match wins; else the first folder entry that matches without case.
            if (!std::filesystem::exists(out / part, ec)) {
                for (const auto& entry : std::filesystem::directory_iterator(out, ec)) {
                    const std::string name = entry.path().filename().string();
                    if (sameIgnoringCase(name, part)) {
                        chosen = name;
                        break;
                    }
                }
            }
        }
        out /= chosen;
        part.clear();
    };
    for (char c : dosName) {
        if (c == '\\' || c == '/') flush();
        else part += c;
    }
    flush();
    return out;
}

}  // namespace datakit
