// The tests run the same generators in hundreds of processes, and writing the pictures, sounds
// and videos under the sanitizers is most of their time. With DATAKIT_STEP_CACHE naming a
// folder (ctest sets it to the build folder), a step run into a folder holding exactly what the
// earlier steps of this process left there takes its files from that folder, where the first
// process to run the same sequence of steps stored them. Anything else, a folder another writer
// has touched in between or a step that deleted files, runs the step as it stands.
#include "datakit/step_cache.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace datakit {
namespace {

struct FileStamp {
    std::uintmax_t size = 0;
    fs::file_time_type time{};
    bool operator==(const FileStamp&) const = default;
};
using Listing = std::map<std::string, FileStamp>;

// Files by their size and time; folders, named with a trailing "/", only by being there: a step
// may leave an empty folder the program writes into later.
Listing listFolder(const fs::path& dir) {
    Listing out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = fs::relative(it->path(), dir, ec).generic_string();
        if (it->is_directory(ec)) out[name + "/"] = {};
        else if (it->is_regular_file(ec)) out[name] = {it->file_size(ec), it->last_write_time(ec)};
    }
    return out;
}

std::uint64_t fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The store of the running program's build under root: its entries are worthless to any other
// build, so the stores of the same program's earlier builds are removed when a new one starts.
fs::path buildStore(const fs::path& root) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto size = fs::file_size(exe, ec);
    const auto time = fs::last_write_time(exe, ec).time_since_epoch().count();
    const fs::path program = root / "datakit-steps" / hex(fnv1a(exe.string()));
    const fs::path store = program / hex(fnv1a(std::to_string(size) + "|" + std::to_string(time)));
    if (!fs::exists(store, ec)) {
        for (const auto& old : fs::directory_iterator(program, ec))
            if (old.path().filename() != store.filename()) fs::remove_all(old.path(), ec);
        fs::create_directories(store, ec);
    }
    return store;
}

std::string processId() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self", ec);
    return ec ? std::string("0") : self.string();
}

struct Tracked {
    std::string sequence;
    Listing files;
};

// Function statics: steps may run while other files' statics are still being made.
std::mutex& foldersLock() {
    static std::mutex lock;
    return lock;
}
std::map<std::string, Tracked>& trackedFolders() {
    static std::map<std::string, Tracked> folders;
    return folders;
}

bool copyFiles(const fs::path& from, const fs::path& to, const std::vector<std::string>& names) {
    std::error_code ec;
    for (const auto& name : names) {
        if (name.ends_with('/')) {
            fs::create_directories(to / name, ec);
            if (ec) return false;
            continue;
        }
        fs::create_directories((to / name).parent_path(), ec);
        fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return true;
}

}  // namespace

bool runStepCached(const std::string& program, const std::string& name, const GeneratorFn& fn,
                   const fs::path& dir) {
    const char* root = std::getenv("DATAKIT_STEP_CACHE");
    if (!root || !*root) return fn(dir);
    static const fs::path store = buildStore(root);
    if (store.empty()) return fn(dir);

    std::lock_guard<std::mutex> lock(foldersLock());
    auto& g_Folders = trackedFolders();
    std::error_code ec;
    const std::string folder = fs::weakly_canonical(dir, ec).string();
    const Listing before = listFolder(dir);
    std::string sequence;
    if (auto it = g_Folders.find(folder); it != g_Folders.end() && it->second.files == before)
        sequence = it->second.sequence;
    else if (!before.empty()) {
        g_Folders.erase(folder);
        return fn(dir);
    }
    sequence += "/" + name;
    const char* fonts = std::getenv("DATAKIT_FONT_DIR");
    const fs::path entry = store / hex(fnv1a(program + "\n" + (fonts ? fonts : "") + "\n" + sequence));

    bool ok = false;
    if (fs::exists(entry / ".complete", ec)) {
        std::vector<std::string> names;
        for (const auto& [file, stamp] : listFolder(entry))
            if (file != ".complete") names.push_back(file);
        ok = copyFiles(entry, dir, names);
    }
    if (!ok) {
        ok = fn(dir);
        if (!ok) {
            g_Folders.erase(folder);
            return false;
        }
        const Listing after = listFolder(dir);
        std::vector<std::string> written;
        bool deleted = false;
        for (const auto& [file, stamp] : before)
            if (!after.count(file)) deleted = true;
        for (const auto& [file, stamp] : after)
            if (auto b = before.find(file); b == before.end() || !(b->second == stamp)) written.push_back(file);
        if (deleted) {
            g_Folders.erase(folder);
            return true;
        }
        // Stored under a name of this process's own, then renamed whole: a reader never sees
        // half an entry, and of two processes storing the same one the second simply loses.
        const fs::path part = store / (entry.filename().string() + ".part" + processId());
        fs::remove_all(part, ec);
        if (copyFiles(dir, part, written)) {
            std::ofstream(part / ".complete").put('1');
            fs::rename(part, entry, ec);
        }
        fs::remove_all(part, ec);
    }
    g_Folders[folder] = {sequence, listFolder(dir)};
    return true;
}

}  // namespace datakit
