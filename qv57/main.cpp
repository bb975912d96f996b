// The football game's process entry. The host owns the main thread; the game runs on its own.
#include "host/app.h"
#include "host/placeholder.h"

int main() {
    return host::runApp({"qv57", host::CodePage::Dos437}, [] { return host::placeholderMain("QV57"); });
}
