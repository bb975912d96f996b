// The default names and face database and their files.
#include "datakit/quellatro/people_tables.h"

#include <random>
#include <system_error>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "foundation/packed_file.h"
#include "host/files.h"

namespace datakit::quellatro {

namespace {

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
    {"Dimitrios Georgios Nikos Yannis Kostas Spyros Andreas Petros", "Eleni Sophia Katerina Despina Vasiliki Anna",
     "Papadopoulos Pappas Nikolaidis Georgiou Christou Demetriou Karras Stavros"},
};

const char* const kNicknames =
    "Ace Babyface Bugsy Bullets Butch Diamond Dutch Fats Fingers Greasy Hammer Knuckles Legs Lefty Lucky "
    "Machine-Gun Mad-Dog Moose Mugsy Nails Needles Nitro Pinky Red Ritzy Scarface Shorty Slim Smiley "
    "Sparks Spats Squint Stitches Tiny Toothpick Trigger Two-Gun Weasel Whitey Wires";

std::vector<std::string> Split(const char* words) {
    std::vector<std::string> out;
    std::string w;
    for (const char* p = words;; ++p) {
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

void PutList(ByteWriter& w, const std::vector<std::string>& names) {
    w.u32(static_cast<uint32_t>(names.size()));
    for (const std::string& n : names) w.fixedText(n, 32);
}

void PutValues(ByteWriter& w, const std::vector<int32_t>& values) {
    w.u32(static_cast<uint32_t>(values.size()));
    for (int32_t v : values) w.i32(v);
}

void PutName(ByteWriter& w, const std::string& name) {
    w.u32(static_cast<uint32_t>(name.size() + 1));
    w.cstring(name);
}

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
    const fs::path scratch = fs::temp_directory_path() / ("datakit-names-" + std::to_string(std::random_device{}()));
    fs::create_directories(scratch);
    const std::string previous = host::installDir();
    host::setInstallDir(scratch.string());
    const std::vector<uint8_t> bytes = namesBytes(data);
    CPackedFile f;
    std::vector<uint8_t> packed;
    if (f.SetData(bytes.data(), static_cast<uint32_t>(bytes.size())) && f.Save("C:\\Names.dat", 0))
        packed = readFile(scratch / "Names.dat");
    host::setInstallDir(previous);
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return packed;
}

bool writeNames(const std::filesystem::path& dir, const NamesData& data) {
    const std::vector<uint8_t> packed = packedNamesFile(data);
    return !packed.empty() && writeFile(installPath(dir, "Data\\Names\\Names.dat"), packed);
}

HeadsData defaultHeads() {
    HeadsData d;
    // Part files: twelve costume parts, then one per head.
    for (int i = 0; i < 12; ++i) d.imageNames.push_back("Costume" + std::to_string(i) + ".spr");
    // 44 layouts: two random parts of three choices and one top part of one choice.
    for (int l = 0; l < 44; ++l) {
        FaceLayoutData layout;
        for (int p = 0; p < 2; ++p) {
            FacePartData part;
            for (int c = 0; c < 3; ++c) {
                part.frames.push_back((l % 11) * 3 + c);
                part.images.push_back((l + p * 5) % 12);
            }
            layout.parts.push_back(part);
        }
        layout.topParts.push_back({{l % 11}, {(l + 3) % 12}});
        d.layouts.push_back(layout);
    }
    // Head set s, portrait group c: layouts s x 22 + 2c and the next one.
    for (int s = 0; s < 2; ++s) {
        std::vector<std::vector<int32_t>> set;
        for (int c = 0; c < 11; ++c) set.push_back({s * 22 + c * 2, s * 22 + c * 2 + 1});
        d.headSets.push_back(set);
    }
    // Per ethnic group two heads of each sex: head g x 4 + sex x 2 + i.
    for (int g = 0; g < 14; ++g) {
        HeadGroupData group;
        for (int sex = 0; sex < 2; ++sex)
            for (int i = 0; i < 2; ++i) {
                const int h = g * 4 + sex * 2 + i;
                group.heads[sex].push_back(h);
                HeadData head;
                head.name = "Head" + std::to_string(h) + ".spr";
                head.headSet = sex;
                const int nose = 1 + h % 2, eyes = 1 + h % 8, hair = 1 + h % 4, mouth = 1 + (h * 3) % 8;
                head.optionCounts = {1, 1, nose, eyes, hair, mouth};
                head.frameBases = {0, 1, 2, 2 + nose, 2 + nose + eyes, 2 + nose + eyes + hair};
                head.spriteGroup = static_cast<int16_t>((g + sex) % 8);
                d.heads.push_back(head);
            }
        d.headGroups.push_back(group);
    }
    return d;
}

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

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, people_tables) {
    return datakit::quellatro::writeNames(dir, datakit::quellatro::defaultNames()) &&
           datakit::quellatro::writeHeads(dir, datakit::quellatro::defaultHeads());
}
