// Writers of the people's names file (Data\Names\Names.dat, packed by the program's own
// packer) and of a portrait set's face database (Heads.dat: part-file names, layouts, head
// sets, head groups and heads), from descriptions that the tests also read directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit::quellatro {

struct NameGroupData {
    std::vector<std::string> male, female, surnames;
};

struct NamesData {
    std::vector<NameGroupData> groups;
    std::vector<std::string> nicknames;
};

/// Fourteen ethnic groups (0..13), each with male and female first names and surnames, and
/// one nickname list.
NamesData defaultNames();
/// The unpacked file: group count, per group the three counted lists of 32-byte fields, then
/// the counted nicknames.
std::vector<uint8_t> namesBytes(const NamesData& data);
/// The file as the program packs it.
std::vector<uint8_t> packedNamesFile(const NamesData& data);
bool writeNames(const std::filesystem::path& installDir, const NamesData& data);

/// One part of a layout: per choice a frame and an image name index.
struct FacePartData {
    std::vector<int32_t> frames, images;
};
struct FaceLayoutData {
    std::vector<FacePartData> parts, topParts;
};
struct HeadGroupData {
    std::vector<int32_t> heads[2];  ///< by sex bit
};
struct HeadData {
    std::string name;
    int32_t headSet = 0;
    std::vector<int32_t> frameBases, optionCounts;  ///< back, head, nose, eyes, hair, mouth
    int16_t spriteGroup = 0;
};

struct HeadsData {
    std::vector<std::string> imageNames;
    std::vector<FaceLayoutData> layouts;
    std::vector<std::vector<std::vector<int32_t>>> headSets;  ///< set, portrait group, layouts
    std::vector<HeadGroupData> headGroups;
    std::vector<HeadData> heads;
};

/// The face sets: the screens' (and the game's) with hats, the newspaper's without, the menus'.
enum class FaceSetKind { Standard, Hatless, Menu };
/// 51 heads in 36 part files of nine name groups ("aaf1.spr" ...), the men 0 to 24 and the
/// women 25 to 50, sixteen ethnic groups with heads of both sexes, 22 costumes (one per costume part file: jacket and shirt drawn at
/// random, the hat fixed; none in the hatless set) and two costume-list sets of eleven
/// portrait categories (men, women). The menu set has no "lucky" and no "none" costume.
HeadsData defaultHeads(FaceSetKind kind = FaceSetKind::Standard);
/// The heads' part file names, by name group.
std::vector<std::string> headFileNames();
/// Whether a costume part file has a hat (frame 6).
bool costumeHasHat(const std::string& file);
std::vector<uint8_t> headsBytes(const HeadsData& data);
/// One database as the game set's graphics\Interface\640\Heads.dat.
bool writeHeads(const std::filesystem::path& installDir, const HeadsData& data);
/// Heads.dat and Hatless Heads.dat of the 640 and 800 art folders and the menus' Heads.dat.
bool writeFaceDatabases(const std::filesystem::path& installDir);
/// The part files of the three face folders (Faces\ under each), 64 and 80 pixels square.
bool writeFaces(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
