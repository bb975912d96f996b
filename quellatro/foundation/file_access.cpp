// Interim file access until the host files service is available: backslashes become
// separators, names resolve relative to the current folder, one component at a time
// without regard to case.
#include "foundation/file_access.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

fs::path Resolve(const char* fileName) {
    std::string name(fileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    fs::path wanted(name);
    fs::path at = wanted.is_absolute() ? wanted.root_path() : fs::path(".");
    for (const fs::path& part : wanted.relative_path()) {
        fs::path exact = at / part;
        std::error_code ec;
        if (fs::exists(exact, ec)) {
            at = exact;
            continue;
        }
        fs::path found;
        for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
            if (SameNoCase(it->path().filename().string(), part.string())) {
                found = it->path();
                break;
            }
        }
        at = found.empty() ? exact : found;
    }
    return at;
}

}  // namespace

int FoundationReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const fs::path path = Resolve(fileName);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return -1;
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    const auto size = fs::file_size(path, ec);
    if (ec || size > 0xFFFFFFFFull) return 0;
    bytes.resize(static_cast<size_t>(size));
    if (size && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return 0;
    return 1;
}

int FoundationWriteWholeFile(const char* fileName, const uint8_t* data, uint32_t size) {
    const fs::path path = Resolve(fileName);
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return 0;
        if (size) out.write(reinterpret_cast<const char*>(data), size);
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(temp, ec);
            return 0;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return 0;
    }
    return 1;
}
