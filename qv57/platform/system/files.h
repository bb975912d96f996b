// File access of the football game: the data-file family (a short write is fatal), the
// picture-file family (pumps window messages, reads in 10,000-byte pieces), the numbered data
// folders, listings, drives and free disk space. Paths are DOS texts ("X:\dir\name").
#pragma once

#include <cstdint>

namespace host {
class File;
}

/// An open file of either family.
using File_Handle = host::File*;

constexpr int Dir_Table_Count = 21;
/// The data folders by number; filled by the start-up.
extern char Dir_Table[Dir_Table_Count][256];

File_Handle File_Open(const char* path, int32_t mode);
File_Handle File_Open_In(const char* name, int32_t mode, int32_t folder);
int32_t File_Read(File_Handle file, void* buffer, int32_t n);
int32_t File_Write(File_Handle file, const void* data, int32_t n);
/// Origin 0 start, 1 current, 2 end; returns the position before the move.
int32_t File_Seek(File_Handle file, int32_t offset, int32_t origin);
void File_Close(File_Handle file);
int Delete_File(const char* path);

File_Handle fi_fopen(const char* path, const char* mode);
File_Handle fi_fsopen(const char* path, const char* mode, int32_t share);
int32_t fi_fread(void* buffer, int32_t size, int32_t count, File_Handle file);
int32_t fi_fwrite(const void* data, int32_t size, int32_t count, File_Handle file);
int fi_fclose(File_Handle file);
void Print_Line(const char* text);

char* Make_Path(const char* name, int32_t folder);
int File_Exists(const char* path);
int File_Exists_Traced(const char* path);

void Get_Cur_Dir(char* buffer);
int Change_Dir(const char* path);
int Set_Drive(int32_t drive);
int Make_Dir(const char* path);
int32_t Count_Files(const char* pattern);
int32_t Count_Dirs(const char* pattern);
/// Names into 16-byte slots; a caller that knows its slot count passes it so that a folder
/// that grew since it was counted cannot overrun the slots.
void List_Files(const char* pattern, char* slots, int32_t max_slots = 0x7FFFFFFF);
void List_Dirs(const char* pattern, char* slots, int32_t max_slots = 0x7FFFFFFF);
uint32_t Disk_Free(char drive);

/// The trace text of the last picture-file open ("%s %s %s").
extern char File_Trace_Buffer[300];
