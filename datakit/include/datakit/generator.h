// Registry of the data-set generators. Each writer of a program's installation registers
// one step; datakit-<program> DIR runs every step of that program in name order, so the
// output does not depend on link order.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace datakit {

using GeneratorFn = std::function<bool(const std::filesystem::path& installDir)>;

struct GeneratorStep {
    std::string program;  ///< "quellatro" or "qv57"
    std::string name;     ///< unique, orders the steps
    GeneratorFn run;
};

/// Every registered step, sorted by name.
std::vector<GeneratorStep> generatorSteps(const std::string& program);

/// Runs every step of the program into installDir; false if any step failed.
bool generateInstallation(const std::string& program, const std::filesystem::path& installDir);

struct RegisterGenerator {
    RegisterGenerator(const char* program, const char* name, GeneratorFn fn);
};

/// A variant of the default installation, for a fixture its data does not give: a step that
/// runs only when asked for by name (datakit-<program> --variant NAME DIR), after the default
/// steps. False when the program has no variant of that name or it failed.
bool applyVariant(const std::string& program, const std::string& name, const std::filesystem::path& installDir);

struct RegisterVariant {
    RegisterVariant(const char* program, const char* name, GeneratorFn fn);
};

}  // namespace datakit

/// DATAKIT_GENERATOR(quellatro, sound_dat) { ...write under dir...; return true; }
#define DATAKIT_GENERATOR(program, name)                                                   \
    static bool datakit_gen_##name(const std::filesystem::path& dir);                      \
    static ::datakit::RegisterGenerator datakit_reg_##name(#program, #name, datakit_gen_##name); \
    static bool datakit_gen_##name(const std::filesystem::path& dir)

/// DATAKIT_VARIANT(qv57, foreign_squads) { ...change what the default steps wrote...; return true; }
#define DATAKIT_VARIANT(program, name)                                                     \
    static bool datakit_var_##name(const std::filesystem::path& dir);                      \
    static ::datakit::RegisterVariant datakit_regv_##name(#program, #name, datakit_var_##name); \
    static bool datakit_var_##name(const std::filesystem::path& dir)
