// Cached runs of the data-set generators (see step_cache.cpp).
#pragma once

#include <filesystem>
#include <string>

#include "datakit/generator.h"

namespace datakit {

/// Runs one generator step into dir, from the step cache where DATAKIT_STEP_CACHE names one.
bool runStepCached(const std::string& program, const std::string& name, const GeneratorFn& fn,
                   const std::filesystem::path& dir);

}  // namespace datakit
