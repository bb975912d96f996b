// A Hayes-compatible modem on a serial port: a receive ring filled by the port's interrupt,
// AT commands and result lines, reset, dial, answer and hang-up. Nothing in the game uses it;
// it works on a stand-in UART that a test drives.
#pragma once

#include <cstdint>

/// The stand-in for an 8250/16550 UART: register reads and writes by offset from the base.
struct Modem_Uart {
    uint8_t (*read)(int32_t offset);
    void (*write)(int32_t offset, uint8_t value);
};

extern const Modem_Uart* Modem_Port;
extern const char* const Modem_Result_Texts[14];

int Modem_Open(int32_t base, int32_t divisor, int32_t line_control);
int Modem_Close();
/// The port's interrupt: receives one byte into the ring.
void Modem_Interrupt();
int32_t Modem_Count();
uint8_t Modem_Get();
int32_t Modem_Peek();
uint8_t Modem_Get_Wait();
void Modem_Put(uint8_t character);
void Modem_Send(const char* text, int flag);
void Modem_Command(const char* text);
void Modem_Wait(uint32_t ms);
void Modem_Flush(int32_t n);
void Modem_DTR(int32_t mode);
int Modem_Hangup();
int32_t Modem_Result(char* answer, int key_break);
int32_t Modem_Ring_Check();
int32_t Modem_Init(const char* setup);
int32_t Modem_Dial(int32_t mode, const char* number);
int32_t Modem_Answer();
