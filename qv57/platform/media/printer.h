// Print output of the league tables on the first parallel port. The print commands ask
// Printer_Ready first, which answers 0, so nothing is printed in play; the layer behind it
// works on a stand-in port whose output goes to a file.
#pragma once

#include <cstdint>

/// The stand-in for the parallel port's registers: data, status, control.
struct Printer_Port_Registers {
    uint8_t (*read_status)();
    void (*write_data)(uint8_t value);
    void (*write_control)(uint8_t value);
};

/// The port of the system's data area (0 without one) and its registers.
extern uint16_t Printer_Port_Address;
extern const Printer_Port_Registers* Printer_Port;
extern uint8_t Printer_Form_Feed;
extern uint8_t Printer_Table;
extern uint8_t Printer_Line_End_1;
extern uint8_t Printer_Line_End_2;
extern uint16_t Printer_Line_Width;

/// Connects a stand-in port whose data go to the file at `path` (a DOS path); null detaches.
int Printer_Attach_File(const char* path);

uint8_t Printer_Ready();
uint16_t Printer_Port_Init();
uint8_t Printer_Char(uint8_t character);
uint8_t Printer_Text(const char* text, int line_end);
int32_t Printer_Control(int32_t value);
void Printer_Rule();
void Printer_Heading(const char* text);
void Printer_Start(const char* title, const char* heading);
void Printer_Line(int32_t competition, int32_t round, const void* fixture, int32_t day_flag, const char* text);
