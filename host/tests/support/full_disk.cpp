// The tests' full disk: the wrapped write looks up the file behind the descriptor only while
// some file is filled.
#include "full_disk.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

struct Filled {
    std::string folder, name;
};

std::mutex g_Lock;
std::vector<Filled> g_Filled;
std::atomic<bool> g_Any{false};

// Whether the file open on the descriptor is a filled one or a host temporary for one
// (".~<name>.<pid>.<counter>.tmp" in the same folder).
bool IsFilled(int fd) {
    std::error_code ec;
    const std::filesystem::path open =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec) return false;
    const std::string folder = open.parent_path().string(), name = open.filename().string();
    std::lock_guard<std::mutex> hold(g_Lock);
    for (const Filled& f : g_Filled)
        if (f.folder == folder && (name == f.name || name.rfind(".~" + f.name + ".", 0) == 0)) return true;
    return false;
}

}  // namespace

namespace fulldisk {

void Fill(const std::string& path) {
    const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path));
    std::lock_guard<std::mutex> hold(g_Lock);
    g_Filled.push_back({p.parent_path().string(), p.filename().string()});
    g_Any = true;
}

void Clear() {
    std::lock_guard<std::mutex> hold(g_Lock);
    g_Filled.clear();
    g_Any = false;
}

}  // namespace fulldisk

extern "C" ssize_t __real_write(int fd, const void* data, size_t n);
extern "C" ssize_t __wrap_write(int fd, const void* data, size_t n) {
    if (g_Any && n > 0 && IsFilled(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return __real_write(fd, data, n);
}
