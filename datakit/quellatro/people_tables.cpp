// The default names and face database and their files.
#include "datakit/quellatro/people_tables.h"

#include <cstring>
#include <iterator>
#include <random>
#include <system_error>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "foundation/packed_file.h"
#include "host/files.h"

namespace datakit::quellatro {

namespace {

// Each field is one string of words that Split takes apart, so a name cannot contain a blank.
struct GroupNames {
    const char* male;
    const char* female;
    const char* surnames;
};

// Fourteen groups of the city's people; each list is blank-separated.
const GroupNames kGroups[14] = {
    {"Patrick Michael Sean Liam Dennis Francis Brendan Kevin", "Mary Bridget Maureen Kathleen Nora Eileen Siobhan",
     "O'Brien Murphy Kelly Walsh Byrne Ryan O'Neill Doyle Flanagan Gallagher"},
    {"Giuseppe Salvatore Vincenzo Antonio Carlo Luigi Dominic Angelo", "Maria Rosa Carmela Lucia Teresa Angela Sofia",
     "Esposito Romano Ricci Moretti Rinaldi Gallo Costa Bruno Lombardi Marino"},
    {"Moses Abraham Samuel Isaac Jacob Meyer Louis Benjamin", "Sarah Rebecca Esther Ruth Miriam Rachel Hannah",
     "Goldberg Cohen Levy Rosen Schwartz Weiss Lansky Siegel Adler Katz"},
    {"Hans Otto Karl Friedrich Wilhelm Ernst Heinrich Ludwig", "Greta Frieda Anna Hilde Elsa Martha Ilse",
     "Schmidt Muller Weber Wagner Becker Hoffmann Koch Richter Klein Wolf"},
    {"Stanislaw Jan Tadeusz Kazimierz Jozef Wojciech Piotr Andrzej", "Zofia Jadwiga Helena Krystyna Halina Irena",
     "Kowalski Nowak Wisniewski Wozniak Kaminski Lewandowski Zielinski Mazur"},
    {"Ivan Boris Dmitri Sergei Nikolai Mikhail Yuri Alexei", "Olga Natasha Tatiana Irina Svetlana Ludmila",
     "Petrov Ivanov Volkov Sokolov Morozov Popov Lebedev Kozlov"},
    {"Sven Lars Erik Nils Olaf Gustav Anders Johan", "Ingrid Astrid Karin Britta Sigrid Elin",
     "Johansson Andersson Larsson Nilsson Olsen Hansen Lindqvist Berg"},
    {"Pierre Jacques Henri Louis Marcel Andre Rene Jean", "Marie Jeanne Claire Yvonne Colette Simone",
     "Dubois Martin Bernard Moreau Laurent Lefevre Girard Roux"},
    {"William John George Thomas James Charles Edward Henry", "Elizabeth Margaret Alice Dorothy Helen Ruth Edith",
     "Smith Johnson Williams Brown Jones Miller Davis Wilson Taylor Clark"},
    {"Earl Clarence Leroy Willie Otis Roosevelt Luther Amos", "Hattie Mamie Bessie Lula Pearl Viola",
     "Washington Jefferson Jackson Freeman Booker Holmes Banks Coleman"},
    {"Wing Chen Lee Ming Hong Fook Sing Kwan", "Mei Lin Ying Hua Lan Jing",
     "Wong Chan Li Zhang Liu Huang Ho Lau"},
    {"Jose Manuel Juan Carlos Luis Miguel Pedro Rafael", "Carmen Rosa Dolores Pilar Elena Isabel",
     "Garcia Rodriguez Martinez Lopez Gonzalez Perez Sanchez Ramirez"},
    {"Angus Duncan Hamish Malcolm Douglas Callum Alistair Ewan", "Fiona Morag Isla Moira Catriona Ailsa",
     "MacDonald Campbell Stewart Robertson Fraser Ross Murray Cameron"},
    {"Dimitrios Georgios Nikos Yannis KOSTAS Spyros Andreas Petros", "Eleni Sophia Katerina Despina Vasiliki Anna",
     "Papadopoulos Pappas Nikolaidis Georgiou Christou Demetriou Karras Stavros"},
};

// The pieces are joined into one string, so the blank at the end of a line is needed: without it
// the last nickname would merge with the first of the next line.
const char* const kNicknames =
    "Ace Babyface Bugsy Bullets Butch Diamond Dutch Fats Fingers Greasy Hammer Knuckles Legs Lefty Lucky "
    "Machine-Gun Mad-Dog Moose Mugsy Nails Needles Nitro Pinky Red Ritzy Scarface Shorty Slim Smiley "
    "Sparks Spats Squint Stitches Tiny Toothpick Trigger Two-Gun Weasel Whitey Wires";

// Runs of blanks give no empty words, and an empty string gives an empty list. The pointer itself
// must not be null.
std::vector<std::string> Split(const char* words) {
    std::vector<std::string> out;
    std::string w;
    for (const char* p = words;; ++p) {
        // The terminator is treated like a blank so that the last word is stored too; the break
        // below then stops before the pointer moves past it.
        if (*p == ' ' || *p == 0) {
            if (!w.empty()) out.push_back(w);
            w.clear();
            if (!*p) break;
        } else {
            w += *p;
        }
    }
    return out;
}

// A count followed by text fields of a fixed 32 bytes, so names carry no length of their own.
void PutList(ByteWriter& w, const std::vector<std::string>& names) {
    w.u32(static_cast<uint32_t>(names.size()));
    for (const std::string& n : names) w.fixedText(n, 32);
}

void PutValues(ByteWriter& w, const std::vector<int32_t>& values) {
    w.u32(static_cast<uint32_t>(values.size()));
    for (int32_t v : values) w.i32(v);
}

// The stored length includes the terminating zero: "cop.spr" has seven characters and is written
// with length 8.
void PutName(ByteWriter& w, const std::string& name) {
    w.u32(static_cast<uint32_t>(name.size() + 1));
    w.cstring(name);
}

// Writes the part count, the frame count of every part, then all frames and finally all images.
// The images have no count of their own, so a part needs exactly as many images as frames.
void PutParts(ByteWriter& w, const std::vector<FacePartData>& parts) {
    w.u32(static_cast<uint32_t>(parts.size()));
    for (const FacePartData& p : parts) w.u32(static_cast<uint32_t>(p.frames.size()));
    for (const FacePartData& p : parts)
        for (int32_t v : p.frames) w.i32(v);
    for (const FacePartData& p : parts)
        for (int32_t v : p.images) w.i32(v);
}

}  // namespace

NamesData defaultNames() {
    NamesData d;
    for (const GroupNames& g : kGroups) d.groups.push_back({Split(g.male), Split(g.female), Split(g.surnames)});
    d.nicknames = Split(kNicknames);
    return d;
}

// Gives the unpacked contents: the group count, three lists per group in the order male, female,
// surnames, and the shared nicknames at the end.
std::vector<uint8_t> namesBytes(const NamesData& data) {
    ByteWriter w;
    w.u32(static_cast<uint32_t>(data.groups.size()));
    for (const NameGroupData& g : data.groups) {
        PutList(w, g.male);
        PutList(w, g.female);
        PutList(w, g.surnames);
    }
    PutList(w, data.nicknames);
    return w.data();
}

std::vector<uint8_t> packedNamesFile(const NamesData& data) {
    // The program's packer writes through its own file layer, so it writes into a scratch
    // installation that is read back at once.
    namespace fs = std::filesystem;
    // The random suffix makes it unlikely that two runs at the same time share a scratch
    // directory.
    const fs::path scratch = fs::temp_directory_path() / ("datakit-names-" + std::to_string(std::random_device{}()));
    fs::create_directories(scratch);
    // The installation directory is state shared by the whole program. It is redirected only while
    // packing, so nothing else should use the host's file layer during this call.
    const std::string previous = host::installDir();
    host::setInstallDir(scratch.string());
    const std::vector<uint8_t> bytes = namesBytes(data);
    CPackedFile f;
    std::vector<uint8_t> packed;
    // The host layer maps this path into the scratch directory, where the file is read back. If
    // packing or saving fails, packed stays empty, and the caller takes that as failure.
    if (f.SetData(bytes.data(), static_cast<uint32_t>(bytes.size())) && f.Save("C:\\Names.dat", 0))
        packed = readFile(scratch / "Names.dat");
    host::setInstallDir(previous);
    // With an error code remove_all reports instead of throwing, so a scratch directory that
    // cannot be deleted does not spoil the result.
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return packed;
}

// An empty result means the packing failed; nothing is written then, and an existing file is left
// as it was.
bool writeNames(const std::filesystem::path& dir, const NamesData& data) {
    const std::vector<uint8_t> packed = packedNamesFile(data);
    return !packed.empty() && writeFile(installPath(dir, "Data\\Names\\Names.dat"), packed);
}

namespace {

// The costume part files: frames 0-2 the jacket in three colours, 3-5 the shirt and tie, 6 the
// hat of the costumes that wear one.
const char* const kCostumeFiles[] = {"bud",  "Casual", "cheapsuit", "cop", "evening", "fover", "fpoor", "hc",
                                     "lucky", "mmsf", "msf",    "msm",  "none", "orth",  "over",  "poor",
                                     "press", "r",    "smar",   "smart", "vicar", "wsuit"};
// The head part files by name group (f women, m men).
const char* const kHeadGroups[] = {"aa", "a", "c", "g", "h", "ir", "it", "j", "p"};
// The sixteen ethnic groups' name groups.
constexpr int kEthnicNameGroup[16] = {6, 5, 3, 8, 7, 2, 1, 0, 4, 6, 5, 3, 8, 7, 4, 0};

// Takes the name without its extension and returns its place in the given list, or -1. Layouts are
// made one per image name in the same order, so the result is a costume number as well.
int costumeIndex(const std::string& name, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name + ".spr") return static_cast<int>(i);
    return -1;
}

}  // namespace

// The order of this list fixes the head numbers in defaultHeads. It has 19 women's and 17 men's
// files.
std::vector<std::string> headFileNames() {
    std::vector<std::string> out;
    for (const char* g : kHeadGroups) {
        const std::string group = g;
        // The "a" group has a third woman and one man; the others two of each.
        const int women = group == "a" ? 3 : 2, men = group == "a" ? 1 : 2;
        for (int i = 1; i <= women; ++i) out.push_back(group + "f" + std::to_string(i) + ".spr");
        for (int i = 1; i <= men; ++i) out.push_back(group + "m" + std::to_string(i) + ".spr");
    }
    return out;
}

// Compares the full file name with its extension, and upper and lower case count.
bool costumeHasHat(const std::string& file) {
    static const char* const hatted[] = {"cheapsuit.spr", "cop.spr", "hc.spr", "lucky.spr", "mmsf.spr", "msm.spr",
                                         "over.spr",      "press.spr", "smar.spr", "smart.spr", "wsuit.spr", "orth.spr"};
    for (const char* h : hatted)
        if (file == h) return true;
    return false;
}

// Builds the tables in order of dependence: image names, the costumes that refer to them, the
// costume lists, the heads, and the groups that list head numbers. The kind affects the costumes
// alone: Menu drops two files, and Hatless leaves out the hats.
HeadsData defaultHeads(FaceSetKind kind) {
    HeadsData d;
    for (const char* f : kCostumeFiles) {
        const std::string name = std::string(f) + ".spr";
        // The menus have no lucky charm and no bare costume.
        if (kind == FaceSetKind::Menu && (name == "lucky.spr" || name == "none.spr")) continue;
        // Skipping a file moves the later ones up: "mmsf.spr" is image 9 normally and 8 in the
        // menus. For that reason the lists below look costumes up by name.
        d.imageNames.push_back(name);
    }
    // One costume per costume file: the jacket and the shirt drawn at random, the hat fixed.
    for (size_t i = 0; i < d.imageNames.size(); ++i) {
        FaceLayoutData costume;
        const int image = static_cast<int>(i);
        // The bare costume still gets a layout, just without parts; leaving it out would break the
        // match between costume and image numbers.
        if (d.imageNames[i] != "none.spr") {
            // Three interchangeable frames, each paired with the image it comes from, here the
            // same file three times.
            costume.parts.push_back({{0, 1, 2}, {image, image, image}});
            costume.parts.push_back({{3, 4, 5}, {image, image, image}});
            if (kind != FaceSetKind::Hatless && costumeHasHat(d.imageNames[i])) costume.topParts.push_back({{6}, {image}});
        }
        d.layouts.push_back(costume);
    }
    // Two costume-list sets (men, women) of eleven portrait categories.
    const std::vector<std::vector<const char*>> men = {
        {"smart", "smar", "lucky"}, {"cheapsuit", "over"}, {"wsuit", "hc"}, {"evening", "msm", "smart"},
        {"cop"}, {"Casual"}, {"Casual", "poor", "over"}, {"poor"}, {"vicar", "orth", "r"}, {"mmsf", "bud"},
        {"press"}};
    const std::vector<std::vector<const char*>> women = {
        {"msf", "evening"}, {"fover", "msf"}, {"fover", "evening"}, {"evening", "msf"}, {"cop"}, {"Casual"},
        {"Casual", "fpoor", "fover"}, {"fpoor"}, {"r"}, {"mmsf"}, {"press"}};
    // Men first: a head's headSet is 0 for men and 1 for women and selects between these two sets.
    for (const auto* lists : {&men, &women}) {
        std::vector<std::vector<int32_t>> set;
        for (const auto& list : *lists) {
            std::vector<int32_t> costumes;
            // Names missing from this kind are passed over. In the menus the first men's category
            // loses "lucky" and keeps the other two.
            for (const char* c : list)
                if (const int k = costumeIndex(c, d.imageNames); k >= 0) costumes.push_back(k);
            // Added whatever its length, so the category numbers stay the same in all kinds.
            set.push_back(costumes);
        }
        d.headSets.push_back(set);
    }
    // The heads: the men are heads 0 to 24 and the women 25 to 50, the numbers the leader's
    // head buttons step through. The first men's and women's files hold two heads each (a
    // second skin); a head's frames are its back, its head, then its noses, eyes, hair and
    // mouths, after those of the file's earlier head.
    const std::vector<std::string> files = headFileNames();
    for (int woman = 0; woman < 2; ++woman) {
        // 17 men's files with 8 counted twice make 25 heads, and 19 women's files with 7 counted
        // twice make 26. Changing the file list or these numbers moves the boundary at head 25.
        const size_t doubled = woman ? 7 : 8;
        size_t nth = 0;
        for (const std::string& file : files) {
            // The names end in a letter, one digit and ".spr", so the sixth character from the end
            // tells women from men: "aaf1.spr" has its f there. A two-digit number would break
            // this.
            if ((file[file.size() - 6] == 'f') != (woman == 1)) continue;
            // Starts again for each file but runs on between the two heads of a doubled file.
            int32_t frame = 0;
            for (size_t twice = 0; twice < (nth < doubled ? 2u : 1u); ++twice) {
                const size_t h = d.heads.size();
                HeadData head;
                head.name = file;
                head.headSet = woman;
                // The counts follow from the head's number, giving 1 to 2 noses, 4 to 8 eyes, 2 to
                // 4 hairs and 3 to 8 mouths.
                const int nose = 1 + static_cast<int>(h % 2), eyes = 4 + static_cast<int>(h % 5),
                          hair = 2 + static_cast<int>(h % 3), mouth = 3 + static_cast<int>(h * 5 % 6);
                head.optionCounts = {1, 1, nose, eyes, hair, mouth};
                // Each base is the previous one plus the previous count. Head 0 has 1 nose, 4
                // eyes, 2 hairs and 3 mouths, so its bases are 0, 1, 2, 3, 7 and 9.
                head.frameBases = {frame, frame + 1, frame + 2, frame + 2 + nose, frame + 2 + nose + eyes,
                                   frame + 2 + nose + eyes + hair};
                // Moves past this head's frames: head 0 uses 12, so head 1 in the same file begins
                // at frame 12.
                frame += 2 + nose + eyes + hair + mouth;
                int group = 0;
                for (size_t g = 0; g < std::size(kHeadGroups); ++g)
                    if (file.rfind(kHeadGroups[g], 0) == 0 && file.size() == std::strlen(kHeadGroups[g]) + 6)
                        group = static_cast<int>(g);
                // The remainder keeps the value between 0 and 7, and women are moved on by one: in
                // the last name group, 8, men get 0 and women 1.
                head.spriteGroup = static_cast<int16_t>((group + woman) % 8);
                d.heads.push_back(head);
            }
            ++nth;
        }
    }
    // Sixteen ethnic groups: list A the men of the group's names, list B the women.
    for (int g = 0; g < 16; ++g) {
        HeadGroupData group;
        const std::string prefix = kHeadGroups[kEthnicNameGroup[g]];
        for (size_t h = 0; h < d.heads.size(); ++h) {
            const std::string& n = d.heads[h].name;
            // The length test separates prefixes that begin alike: "aaf1.spr" also starts with
            // "a", but has eight characters instead of seven.
            if (n.size() != prefix.size() + 6 || n.rfind(prefix, 0) != 0) continue;
            // The letter after the prefix picks the list. Several ethnic groups share a name
            // group, such as 0 and 9, so a head can appear in more than one of them.
            group.heads[n[prefix.size()] == 'f' ? 1 : 0].push_back(static_cast<int32_t>(h));
        }
        d.headGroups.push_back(group);
    }
    return d;
}

// Writes the five tables in a fixed order, each after its count. Costumes, lists and groups refer
// to other entries by number, so the order within a table must be kept.
std::vector<uint8_t> headsBytes(const HeadsData& data) {
    ByteWriter w;
    w.u32(static_cast<uint32_t>(data.imageNames.size()));
    for (const std::string& n : data.imageNames) PutName(w, n);
    w.u32(static_cast<uint32_t>(data.layouts.size()));
    for (const FaceLayoutData& l : data.layouts) {
        PutParts(w, l.parts);
        PutParts(w, l.topParts);
    }
    w.u32(static_cast<uint32_t>(data.headSets.size()));
    for (const auto& set : data.headSets) {
        w.u32(static_cast<uint32_t>(set.size()));
        for (const std::vector<int32_t>& list : set) PutValues(w, list);
    }
    w.u32(static_cast<uint32_t>(data.headGroups.size()));
    for (const HeadGroupData& g : data.headGroups) {
        PutValues(w, g.heads[0]);
        PutValues(w, g.heads[1]);
    }
    w.u32(static_cast<uint32_t>(data.heads.size()));
    for (const HeadData& h : data.heads) {
        PutName(w, h.name);
        w.i32(h.headSet);
        // This one count also covers optionCounts, so both lists must have the same length; here
        // they have six entries.
        w.u32(static_cast<uint32_t>(h.frameBases.size()));
        for (int32_t v : h.frameBases) w.i32(v);
        for (int32_t v : h.optionCounts) w.i32(v);
        w.i16(h.spriteGroup);
    }
    return w.data();
}

bool writeHeads(const std::filesystem::path& dir, const HeadsData& data) {
    return writeFile(installPath(dir, "graphics\\Interface\\640\\Heads.dat"), headsBytes(data));
}

// Both interface sizes get the same bytes, one plain and one hatless database each, and the menus
// get their own. The chain stops at the first failed write and leaves the earlier files in place.
bool writeFaceDatabases(const std::filesystem::path& dir) {
    const HeadsData plain = defaultHeads(FaceSetKind::Standard), hatless = defaultHeads(FaceSetKind::Hatless);
    return writeFile(installPath(dir, "graphics\\Interface\\640\\Heads.dat"), headsBytes(plain)) &&
           writeFile(installPath(dir, "graphics\\Interface\\640\\Hatless Heads.dat"), headsBytes(hatless)) &&
           writeFile(installPath(dir, "graphics\\Interface\\800\\Heads.dat"), headsBytes(plain)) &&
           writeFile(installPath(dir, "graphics\\Interface\\800\\Hatless Heads.dat"), headsBytes(hatless)) &&
           writeFile(installPath(dir, "graphics\\Menu\\Heads.dat"), headsBytes(defaultHeads(FaceSetKind::Menu)));
}

}  // namespace datakit::quellatro

// If the names cannot be written, the face databases are not attempted.
DATAKIT_GENERATOR(quellatro, people_tables) {
    return datakit::quellatro::writeNames(dir, datakit::quellatro::defaultNames()) &&
           datakit::quellatro::writeFaceDatabases(dir);
}
