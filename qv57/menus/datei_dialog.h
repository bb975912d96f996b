// The file dialog: the folders and matching files of a folder, walking through folders, a PCX
// preview and the chosen path; the framed variant of the data editor and the manager-picture
// variant of the manager choice, and the copy of a manager picture into the managers folder.
#pragma once

#include <cstdint>

/// The framed dialog "Datei laden": 1 with folder\name in the result, 0 when left with the
/// right button. The program's current folder is the same afterwards.
int32_t Datei_Laden_Dialog(int32_t x, int32_t y, const char* start_folder, const char* pattern, char* result,
                           int32_t size);
/// The manager choice's variant: ten lines, one button, drawn over the screen.
int32_t Manager_Bild_Dialog(int32_t x, int32_t y, const char* start_folder, const char* pattern, char* result,
                            int32_t size);
/// The lists' scroll callbacks: the first entry shown from the scroll position, the list redrawn.
void Datei_Laden_Rollen();
void Manager_Bild_Rollen();
/// Copies a picture file to "m%#02d.pcx" (n in two digits) in the managers folder; 0 when the
/// source cannot be read as a picture or the copy fails.
int32_t Manager_Bild_Kopieren(const char* path, int32_t n);
