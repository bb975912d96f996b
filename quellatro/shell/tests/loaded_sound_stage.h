// A sound stage loaded from generated files in a temporary installation, for tests of the code
// that produces cues: sound on (headless), the stage published as the program's manager.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "datakit/quellatro/sound.h"
#include "host/files.h"
#include "shell/direct_sound.h"
#include "shell/sound_manager.h"

struct LoadedSoundStage {
    explicit LoadedSoundStage(const datakit::quellatro::StageSpec& stage = datakit::quellatro::defaultStage()) {
        dir = std::filesystem::temp_directory_path() / ("stage_" + std::to_string(std::random_device{}()));
        datakit::quellatro::writeSoundFiles(dir, stage);
        previousInstall = host::installDir();
        host::setInstallDir(dir.string());
        host::setCurrentDirectory(dir.string());
        sound.Enable(nullptr, 1);
        g_pDirectSound = &sound;
        loaded = manager.Load();
        g_pSoundManager = &manager;
    }
    ~LoadedSoundStage() {
        g_pSoundManager = nullptr;
        manager.Free();
        g_pDirectSound = nullptr;
        sound.DeleteAll();
        if (!previousInstall.empty()) host::setInstallDir(previousInstall);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::string previousInstall;
    CDirectSound sound;
    CSoundManager manager;
    int loaded = 0;
};
