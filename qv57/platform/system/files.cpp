// The football game's file wrappers over the host's DOS-path files.
#include "platform/system/files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "host/files.h"
#include "platform/system/console.h"
#include "platform/system/hooks.h"
#include "platform/system/shell.h"
#include "platform/system/trace.h"

char Dir_Table[Dir_Table_Count][256];
char File_Trace_Buffer[300];

namespace {

char path_buffer[256];
constexpr int32_t kPiece = 10000;

File_Handle open(const char* path, host::OpenMode mode) {
    if (!path) return nullptr;
    return host::openFile(path, mode).release();
}

void copy_name(char* slot, const char* text) {
    const size_t n = std::min<size_t>(std::strlen(text), 15);
    std::memcpy(slot, text, n);
    slot[n] = 0;
}

}  // namespace

File_Handle File_Open(const char* path, int32_t mode) {
    if (!path) return nullptr;
    if (mode == 1) {
        File_Handle created = open(path, host::OpenMode::CreateWrite);
        if (!created) return nullptr;
        created->close();
        delete created;
    }
    return open(path, host::OpenMode::ReadWrite);
}

File_Handle File_Open_In(const char* name, int32_t mode, int32_t folder) {
    if (!name || folder < 0 || folder >= Dir_Table_Count) return nullptr;
    std::snprintf(path_buffer, sizeof path_buffer, "%s\\%s", Dir_Table[folder], name);
    return File_Open(path_buffer, mode);
}

int32_t File_Read(File_Handle file, void* buffer, int32_t n) {
    if (!file || !buffer || n <= 0) return 0;
    return static_cast<int32_t>(file->read(buffer, static_cast<size_t>(n)));
}

int32_t File_Write(File_Handle file, const void* data, int32_t n) {
    if (!file) return 0;
    const size_t written = n > 0 ? file->write(data, static_cast<size_t>(n)) : 0;
    if (n > 0 && written < static_cast<size_t>(n)) {
        File_Close(file);
        Message_Box("Schwerer Festplattenfehler. Programm wird beendet");
        // A lost save is a failure: the process says so in its exit code.
        Exit_Process(2);
    }
    return n;
}

int32_t File_Seek(File_Handle file, int32_t offset, int32_t origin) {
    if (!file) return -1;
    const auto before = static_cast<int32_t>(file->tell());
    const host::SeekOrigin how = origin == 1   ? host::SeekOrigin::Current
                                 : origin == 2 ? host::SeekOrigin::End
                                               : host::SeekOrigin::Begin;
    file->seek(offset, how);
    return before;
}

void File_Close(File_Handle file) {
    if (!file) return;
    file->close();
    delete file;
}

int Delete_File(const char* path) {
    return (path && host::deleteFile(path)) ? 0 : -1;
}

File_Handle fi_fopen(const char* path, const char* mode) {
    Pump_Messages();
    host::OpenMode how;
    File_Handle file = nullptr;
    if (path && mode && host::parseOpenMode(mode, how)) file = open(path, how);
    std::snprintf(File_Trace_Buffer, sizeof File_Trace_Buffer, "%s %s %s", path ? path : "", mode ? mode : "",
                  file ? "" : "!F!");
    if (!file) {
        const char* from = std::strrchr(File_Trace_Buffer, '\\');
        Debug_Line(from ? from : File_Trace_Buffer, -1, 64000);
    }
    return file;
}

File_Handle fi_fsopen(const char* path, const char* mode, int32_t share) {
    Pump_Messages();
    host::OpenMode how;
    File_Handle file = nullptr;
    if (path && mode && host::parseOpenMode(mode, how)) file = open(path, how);
    std::snprintf(File_Trace_Buffer, sizeof File_Trace_Buffer, "%s %s %s share=%d", path ? path : "",
                  mode ? mode : "", file ? "" : "!F!", share);
    if (!file) {
        const char* from = std::strrchr(File_Trace_Buffer, '\\');
        Debug_Line(from ? from : File_Trace_Buffer, -1, 64000);
    }
    return file;
}

int32_t fi_fread(void* buffer, int32_t size, int32_t count, File_Handle file) {
    if (!file || !buffer || size <= 0 || count <= 0) return 0;
    int64_t remaining = int64_t{size} * count;
    if (remaining > 0x7FFFFFFF) remaining = 0x7FFFFFFF;
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t total = 0;
    while (remaining > 0) {
        const int32_t piece = remaining >= kPiece ? kPiece : static_cast<int32_t>(remaining);
        const auto got = static_cast<int32_t>(file->read(out + total, static_cast<size_t>(piece)));
        Pump_Messages();
        if (got < piece) Debug_Line("Fehler beim Laden", 1, 64000);
        total += got;
        remaining -= got;
        if (got == 0) break;
    }
    return total;
}

int32_t fi_fwrite(const void* data, int32_t size, int32_t count, File_Handle file) {
    if (!file || !data || size <= 0 || count <= 0) return 0;
    const size_t written = file->write(data, static_cast<size_t>(size) * static_cast<size_t>(count));
    const auto items = static_cast<int32_t>(written / static_cast<size_t>(size));
    if (Debug_Line_Wanted(3)) {
        char text[32];
        std::snprintf(text, sizeof text, "%d", items);
        Debug_Line(text, 3, 0xFFFF);
    }
    return items;
}

int fi_fclose(File_Handle file) {
    Pump_Messages();
    if (!file) return -1;
    const bool ok = file->close();
    delete file;
    if (!ok) {
        Debug_Line("Fehler bei fi_fclose", -1, 64000);
        return -1;
    }
    return 0;
}

void Print_Line(const char* text) {
    Std_Printf("%s\n", text ? text : "");
}

char* Make_Path(const char* name, int32_t folder) {
    if (!name || folder < 0 || folder >= Dir_Table_Count) return nullptr;
    std::snprintf(path_buffer, sizeof path_buffer, "%s\\%s", Dir_Table[folder], name);
    return path_buffer;
}

int File_Exists(const char* path) {
    if (!path) return 0;
    std::unique_ptr<host::File> file = host::openFile(path, host::OpenMode::Read);
    return file ? 1 : 0;
}

int File_Exists_Traced(const char* path) {
    File_Handle file = fi_fopen(path, "r");
    if (!file) return 0;
    fi_fclose(file);
    return 1;
}

void Get_Cur_Dir(char* buffer) {
    if (!buffer) return;
    const std::string dir = host::currentDirectory();
    std::snprintf(buffer, 256, "%s", dir.c_str());
}

int Change_Dir(const char* path) {
    return (path && host::setCurrentDirectory(path)) ? 0 : -1;
}

int Set_Drive(int32_t drive) {
    return host::setCurrentDrive(drive);
}

int Make_Dir(const char* path) {
    if (path) host::createDirectory(path);
    return 1;
}

namespace {

int32_t count_entries(const char* pattern, uint32_t attributes) {
    if (!pattern) return 0;
    host::FileFinder finder;
    host::FindData data;
    int32_t count = 0;
    for (bool found = finder.findFirst(pattern, data, attributes); found; found = finder.findNext(data))
        ++count;
    return count;
}

}  // namespace

int32_t Count_Files(const char* pattern) {
    return count_entries(pattern, 0);
}
int32_t Count_Dirs(const char* pattern) {
    return count_entries(pattern, host::kAttrDirectory);
}

void List_Files(const char* pattern, char* slots, int32_t max_slots) {
    if (!pattern || !slots) return;
    host::FileFinder finder;
    host::FindData data;
    int32_t slot = 0;
    for (bool found = finder.findFirst(pattern, data, 0); found && slot < max_slots;
         found = finder.findNext(data)) {
        copy_name(slots + slot * 16, data.name.c_str());
        if (data.name != ".") ++slot;
    }
}

void List_Dirs(const char* pattern, char* slots, int32_t max_slots) {
    if (!pattern || !slots) return;
    host::FileFinder finder;
    host::FindData data;
    int32_t slot = 0;
    for (bool found = finder.findFirst(pattern, data, host::kAttrDirectory); found && slot < max_slots;
         found = finder.findNext(data)) {
        char text[16];
        std::snprintf(text, sizeof text, "[%.12s]", data.name.c_str());
        copy_name(slots + slot * 16, text);
        ++slot;
    }
}

uint32_t Disk_Free(char drive) {
    char root[4] = {drive, ':', '\\', 0};
    host::DiskFreeSpace space;
    if (!host::diskFreeSpace(root, space)) return 0;
    const uint64_t bytes = uint64_t{space.sectorsPerCluster} * space.bytesPerSector * space.freeClusters;
    return bytes > 2146435072u ? 2146435072u : static_cast<uint32_t>(bytes);
}
