// The football game's process entry. The host owns the main thread; the game's own entry,
// WinMain, runs on the thread the host starts, with the command line as one text.
#include <string>
#include <vector>

#include "host/app.h"
#include "platform/system/shell.h"

int main(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return host::runApp({"qv57", host::CodePage::Dos437}, [&line] {
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back(0);
        return WinMain(nullptr, nullptr, buffer.data(), 0);
    });
}
