// The strategy game's process entry. The host owns the main thread; the game runs on its own.
#include "host/app.h"
#include "host/placeholder.h"

int main() {
    return host::runApp({"quellatro", host::CodePage::Windows1252},
                        [] { return host::placeholderMain("Quellatro"); });
}
