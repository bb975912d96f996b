// The indexed text pairs of the help and hover texts: NAME.idx holds a 16-bit count and then
// count + 1 pairs of 16-bit offset and length into NAME.dat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Reads an index file into the two tables: the count, or -1 when the file is missing or too
/// short for its first entry. Only the entries the file really holds count.
int32_t ReadTextIndex(const char* indexFile, std::vector<uint16_t>& offsets, std::vector<uint16_t>& lengths);

/// The bytes of one entry of a data file, cut at the file's end; 0 when the file cannot be read.
int ReadIndexedText(const char* dataFile, uint16_t offset, uint16_t length, std::string& text);
