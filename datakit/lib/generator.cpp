#include "datakit/generator.h"

#include "datakit/step_cache.h"

#include <algorithm>
#include <cstdio>

namespace datakit {
namespace {
std::vector<GeneratorStep>& registry() {
    static std::vector<GeneratorStep> steps;
    return steps;
}
std::vector<GeneratorStep>& variants() {
    static std::vector<GeneratorStep> steps;
    return steps;
}
}  // namespace

RegisterVariant::RegisterVariant(const char* program, const char* name, GeneratorFn fn) {
    variants().push_back({program, name, std::move(fn)});
}

bool applyVariant(const std::string& program, const std::string& name, const std::filesystem::path& installDir) {
    for (const auto& v : variants())
        if (v.program == program && v.name == name) return v.run(installDir);
    std::fprintf(stderr, "datakit: %s has no variant %s\n", program.c_str(), name.c_str());
    return false;
}

RegisterGenerator::RegisterGenerator(const char* program, const char* name, GeneratorFn fn) {
    registry().push_back({program, name, std::move(fn)});
}

std::vector<GeneratorStep> generatorSteps(const std::string& program) {
    std::vector<GeneratorStep> out;
    for (const auto& s : registry())
        if (s.program == program)
            out.push_back({s.program, s.name, [s](const std::filesystem::path& dir) {
                               return runStepCached(s.program, s.name, s.run, dir);
                           }});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

bool generateInstallation(const std::string& program, const std::filesystem::path& installDir) {
    bool ok = true;
    for (const auto& step : generatorSteps(program)) {
        if (!step.run(installDir)) {
            std::fprintf(stderr, "datakit: step %s failed\n", step.name.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace datakit
