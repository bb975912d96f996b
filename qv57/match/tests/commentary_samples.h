// The commentary samples and fonts of the generated CD, written once per test program into a
// folder of its own and removed at its end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "datakit/generator.h"

namespace matchtest {

struct CommentarySamples {
    std::filesystem::path dir;
    CommentarySamples()
        : dir(std::filesystem::temp_directory_path() / ("qv57-komm-" + std::to_string(std::random_device{}()))) {
        for (const auto& step : datakit::generatorSteps("qv57"))
            if (step.name == "scene_commentary_samples" || step.name == "fonts_and_pointers") {
                EXPECT_TRUE(step.run(dir));
            }
    }
    ~CommentarySamples() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path folder(const char* name) const { return dir / "CD" / "QV57" / name; }
};

inline const CommentarySamples& commentarySamples() {
    static const CommentarySamples s;
    return s;
}

}  // namespace matchtest
