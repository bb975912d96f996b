// The week-ended notice (window type 18): "Week %i has ended." with one button. Closing it
// starts the new week's time and brings the player to the management screens; in a network
// game it closes itself after 300 frames.
#pragma once

#include <cstdint>

#include "ui/message_box.h"

class CWeekEndNotice : public CMessageBox {
public:
    static constexpr int32_t kNetworkFrames = 300;

    using CMessageBox::CMessageBox;
    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    int32_t GetHelpTopic(int32_t) override { return 0; }
    /// Marks the notice closed, starts the week's time at the game clock and enters the
    /// management screens; nothing once closed.
    void Close();

    uint8_t m_bButtonHeld = 0;
    uint8_t m_bClosed = 0;
    int32_t m_nFrames = 0;
};
