// The strategy game's process entry. The host owns the main thread; the game's own entry,
// WinMain, runs on the thread the host starts.
#include "host/app.h"
#include "shell/app_main.h"

int main() {
    return host::runApp({"quellatro", host::CodePage::Windows1252}, [] { return WinMain(nullptr, nullptr, nullptr, 1); });
}
