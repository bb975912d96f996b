// The shipped programs carry no scaffolding of the tests: none of the names below, which only
// tests ever needed or which nothing called, may come back into either binary.
#include <cstdio>
#include <string>

#include "program_run.h"

namespace {

// Runs nm through a shell and gathers its whole output. The -C option demangles C++ names, so
// entries such as "city::FreeEffects" can be searched for as written. If nm fails, its error text
// is dropped and the result is simply empty.
std::string demangledSymbols(const char* exe) {
    std::string out;
    if (std::FILE* p = ::popen(("nm -C '" + std::string(exe) + "' 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        // Appends by count because fread adds no terminating zero; the last block is usually
        // shorter than the buffer.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

TEST(ShippedPrograms, CarryNoNameOnlyTestsNeeded) {
    const struct {
        const char* exe;
        // Matched as plain substrings: a trailing "(" ends the function name, so "TeamNameOf("
        // does not hit a longer name that merely starts the same way.
        std::vector<const char*> names;
    } programs[] = {
        {QUELLATRO_EXE,
         {"host::placeholderMain", "city::FreeEffects", "DeleteVideoPlayer(", "StartSessionHook",
          "VideoOpenHook", "PresetFrontEndChoice", "ClearFrontEndChoices", "SetRouteSearchNodeLimit",
          "SetPointerStepMode", "RunPointerPass", "CGameScreen::ActionCall", "TeamNameOf(",
          "CLastWeekReport::GetCurrentNames(", "CLastWeekReport::GetCurrentDonation(",
          "CMessageLog::MessageText(", "InspectorName(", "CAnimTable::LoadText(", "OrderCarriers",
          "SetGoalTypeHandler("}},
        {QV57_EXE,
         {"host::placeholderMain", "Anzeige_Leer(", "Manager_Zug_Ersatz", "Spielstart_Ersatz",
          "Startwahl_Ersatz", "Kalender_Maus_Ersatz", "Kalender_Zeile_Beobachter",
          "Transfer_Entscheidung_Ersatz", "Dialog_Antworten", "Bilanz_Eingabe", "Info_Protokoll",
          "Praesentation_Protokoll", "Abschnitte_Protokoll", "Spieltag_Protokoll"}},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.exe);
        const std::string symbols = demangledSymbols(p.exe);
        // An empty listing would pass every absence check below, so finding "main" must come
        // first.
        ASSERT_NE(symbols.find("main"), std::string::npos) << "nm read the program";
        for (const char* name : p.names) EXPECT_EQ(symbols.find(name), std::string::npos) << name;
    }
}

}  // namespace
