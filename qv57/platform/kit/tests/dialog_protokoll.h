// The boxes a routine shows, each as the dialog channel describes it: its symbol, its sound and
// its button labels.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "host/log.h"

namespace kittest {

class Dialog_Protokoll {
public:
    Dialog_Protokoll() {
        Boxen().clear();
        host::setLogSpec("dialog:debug");
        host::setLogSink([](const char* line) {
            const char* at = std::strstr(line, "box of symbol");
            if (!at) return;
            std::string box(at);
            while (!box.empty() && box.back() == '\n') box.pop_back();
            Boxen().push_back(box);
        });
    }
    ~Dialog_Protokoll() {
        host::setLogSink(nullptr);
        host::setLogSpec(nullptr);
    }
    Dialog_Protokoll(const Dialog_Protokoll&) = delete;
    Dialog_Protokoll& operator=(const Dialog_Protokoll&) = delete;
    static std::vector<std::string>& Boxen() {
        static std::vector<std::string> boxes;
        return boxes;
    }
    /// The line of a two-button question with these labels.
    static std::string Frage(const char* first, const char* second) {
        return std::string("box of symbol 511, sound fx18.wav, buttons 2: \"") + first + "\" \"" + second +
               "\"";
    }
};

}  // namespace kittest
