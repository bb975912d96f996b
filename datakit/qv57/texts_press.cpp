// The wording of the press's texts: the info viewer's file, title and page prompt, and the
// referee as the report and commentary templates name him.
#include "datakit/qv57/texts.h"

namespace datakit::qv57 {

void pressTexts(std::vector<std::string>& texts) {
    texts[839] = "qv57info.txt";
    texts[840] = "QV57 - Informationen";
    texts[841] = "Weiter mit Taste";
    texts[842] = "Schiedsrichter ";
    texts[843] = "der Schiedsrichter";
}

}  // namespace datakit::qv57
