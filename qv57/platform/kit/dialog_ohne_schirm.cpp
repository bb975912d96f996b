// The dialog box's answer where there is no screen (see dialogs.h).
#include "platform/kit/dialogs.h"

int32_t Dialog_Ohne_Schirm(const char*, int32_t buttons) {
    return buttons ? 0 : 2;
}
