// A Hayes-compatible modem on a serial port: a receive ring, AT commands and result lines,
// reset, dial, answer and hang-up. Nothing in the game uses it.
//
// The port base chooses the COM port (0x3F8 the first, any other the second), which the
// host's serial service opens (HOST_SERIAL_COM1/2 name the device); the UART's divisor
// (115200 / baud) and line control byte become its line settings. The receive ring is filled
// from the port whenever the layer looks at it, in place of the receive interrupt.
//
// Every wait for the modem ends after Modem_Timeout_Ms of the host clock, so that a silent
// line cannot hang the program; a line whose far side has gone reads as "NO CARRIER".
#pragma once

#include <cstdint>

namespace host {
class SerialPort;
}

/// Milliseconds a wait for the modem's next byte lasts at most: longer than a modem waits
/// for a carrier after dialling, so its own "NO CARRIER" comes first.
inline constexpr uint32_t Modem_Timeout_Ms = 60000;
extern const char* const Modem_Result_Texts[14];

/// The port the layer has open, or null.
host::SerialPort* Modem_Device();

/// 1 with the port open; 0 when the COM port's device cannot be opened or cannot take the
/// line settings.
int Modem_Open(int32_t base, int32_t divisor, int32_t line_control);
int Modem_Close();
/// The port's receive interrupt: takes one waiting byte into the ring.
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
/// `answer`, when given, holds at least 65 characters.
int32_t Modem_Result(char* answer, int key_break);
int32_t Modem_Ring_Check();
int32_t Modem_Init(const char* setup);
int32_t Modem_Dial(int32_t mode, const char* number);
int32_t Modem_Answer();
