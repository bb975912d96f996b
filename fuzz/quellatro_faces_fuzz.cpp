// The strategy game's face databases (Heads.dat) and face part files: the first byte chooses
// the reader. A database is loaded and, when it holds, a few persons are composed from it; a
// part file is drawn frame by frame into a portrait canvas.
// seeds: Heads.dat, *.spr
// runs: 4000
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "map/entity.h"
#include "quellatro_setup.h"
#include "screens/face_set.h"
#include "screens/portrait.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::quellatroSetup();
    CFaceSet set(nullptr);
    if (data[0] & 1) {
        std::filesystem::create_directories(fuzz::scratch().dir() / "Faces");
        fuzz::scratch().write("Faces/part.spr", data + 1, size - 1);
        set.Load("missing.dat", "", 80, 80);
        std::vector<uint8_t> canvas(80 * 80);
        for (int frame = -1; frame < 8; ++frame) set.DrawPartToMemory(canvas.data(), -5, 3, "part.spr", frame);
        return 0;
    }
    fuzz::scratch().write("Heads.dat", data + 1, size - 1);
    if (set.Load("Heads.dat", "", 64, 64) != 1) return 0;
    for (int32_t id = 0; id < 4; ++id) {
        CEntity person;
        person.m_Kind = 15 + id * 5;
        person.m_Id = id;
        person.m_Status = static_cast<uint32_t>(id * 0x1357);
        set.ReleasePortrait(set.AcquirePortrait(&person));
        set.ReleasePortrait(set.AcquirePortraitAlt(&person));
    }
    return 0;
}
