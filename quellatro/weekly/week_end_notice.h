// The week-ended notice (window type 18): "Week %i has ended." with one button. Closing it
// starts the new week's time and brings the player to the management screens. The clock's speed
// and pause buttons are off while it stands, until the city map is resumed.
#pragma once

#include <cstdint>

#include "ui/message_box.h"

class CWeekEndNotice : public CMessageBox {
public:
    using CMessageBox::CMessageBox;
    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    int32_t GetHelpTopic(int32_t) override { return 0; }
    /// Marks the notice closed, starts the week's time at the game clock and enters the
    /// management screens; nothing once closed.
    void Close();

    /// The button is held down (by the mouse or by Enter).
    uint8_t m_bButtonHeld = 0;
    uint8_t m_bClosed = 0;
};
