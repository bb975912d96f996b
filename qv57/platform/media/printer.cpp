// The print layer: German characters translated by table, a strobe per character, pages
// built from title, heading, rules and a footer.
#include "platform/media/printer.h"

#include <cstring>

#include "platform/game_calls.h"
#include "platform/system/files.h"
#include "platform/text/font.h"

uint16_t Printer_Port_Address = 0;
const Printer_Port_Registers* Printer_Port = nullptr;
uint8_t Printer_Form_Feed = 1;
uint8_t Printer_Table = 1;
uint8_t Printer_Line_End_1 = 13;
uint8_t Printer_Line_End_2 = 10;
uint16_t Printer_Line_Width = 0;


namespace {

// Pairs of game character (code page 437) and character sent; the first table is the German
// ISO 646 set, the second HP Roman-8.
const uint8_t kTables[2][11][2] = {
    {{0x15, 0x40}, {0x81, 0x7D}, {0x84, 0x7B}, {0x8E, 0x5B}, {0x94, 0x7C}, {0x99, 0x5C}, {0x9A, 0x5D},
     {0xE1, 0x7E}, {0x25, 0x20}, {0x7F, 0xFE}, {0, 0}},
    {{0x15, 0x40}, {0x81, 0xCF}, {0x84, 0xCC}, {0x8E, 0xD8}, {0x94, 0xCE}, {0x99, 0xDA}, {0x9A, 0xDB},
     {0xE1, 0xDE}, {0x25, 0x20}, {0x7F, 0xFE}, {0, 0}},
};
const char kFooterTag[] = "QV57";

// The stand-in port: status "not busy, no error" while a file is attached; the strobe writes
// the latched data byte to the file.
File_Handle file_out = nullptr;
uint8_t file_latch = 0;
uint8_t file_status() { return file_out ? 0x88 : 0x00; }
void file_data(uint8_t v) { file_latch = v; }
void file_control(uint8_t v) {
    if (v == 0x0C && file_out) File_Write(file_out, &file_latch, 1);
}
const Printer_Port_Registers file_port = {file_status, file_data, file_control};

}  // namespace

int Printer_Attach_File(const char* path) {
    if (file_out) File_Close(file_out);
    file_out = path ? File_Open(path, 1) : nullptr;
    Printer_Port = file_out ? &file_port : nullptr;
    return file_out ? 1 : 0;
}

uint8_t Printer_Ready() { return 0; }

uint16_t Printer_Port_Init() {
    // The system's data area names the first parallel port when there is one.
    Printer_Port_Address = Printer_Port ? 0x378 : 0;
    if (!Printer_Port_Address) return 0;
    return Printer_Port->read_status() & 0x80;
}

uint8_t Printer_Char(uint8_t c) {
    const uint8_t(*table)[2] = kTables[Printer_Table ? 1 : 0];
    for (int i = 0; table[i][1]; ++i)
        if (table[i][0] == c) {
            c = table[i][1];
            break;
        }
    if (!Printer_Port) return 0xFF;
    uint8_t status = Printer_Port->read_status();
    if (!(status & 0x08)) return 0xFF;
    // A busy printer is asked again; a port that stays busy ends the job as an error.
    for (int tries = 0; !(status & 0x80); ++tries) {
        if (tries > 100000) return 0xFF;
        status = Printer_Port->read_status();
    }
    Printer_Port->write_data(c);
    Printer_Port->write_control(0x0D);
    Printer_Port->write_control(0x0C);
    return 0;
}

uint8_t Printer_Text(const char* text, int line_end) {
    uint8_t r = 0;
    for (const char* p = text; p && *p; ++p) r = Printer_Char(uint8_t(*p));
    if (line_end) {
        r = Printer_Char(Printer_Line_End_1);
        r = Printer_Char(Printer_Line_End_2);
    }
    return r;
}

int32_t Printer_Control(int32_t value) {
    if (!Printer_Form_Feed) return value;
    const char feed[2] = {12, 0};
    return Printer_Text(feed, 0);
}

void Printer_Rule() {
    int n = Printer_Line_Width < 255 ? Printer_Line_Width : 255;
    std::memset(Line_Buffer, '-', size_t(n));
    Line_Buffer[n] = 0;
    Printer_Text(Line_Buffer, 1);
}

void Printer_Heading(const char* text) {
    Printer_Text(nullptr, 1);
    Printer_Text(text, 1);
    Printer_Line_Width = uint16_t(text ? std::strlen(text) : 0);
    Printer_Rule();
}

void Printer_Start(const char* title, const char* heading) {
    Printer_Text(title, 1);
    Printer_Line_Width = uint16_t(title ? std::strlen(title) : 0);
    Printer_Rule();
    Printer_Heading(heading);
}

void Printer_Line(int32_t competition, int32_t round, const void* fixture, int32_t day_flag, const char* text) {
    Printer_Rule();
    if (text) {
        std::strncpy(Line_Buffer, text, 255);
        Line_Buffer[255] = 0;
    } else {
        Termin_Text(Line_Buffer, fixture, competition, round, day_flag, 0, 0);
    }
    int tag = int(sizeof kFooterTag - 1);
    int len = int(std::strlen(Line_Buffer));
    for (int pad = Printer_Line_Width - len - tag; pad > 0 && len < 250; --pad) Line_Buffer[len++] = ' ';
    Line_Buffer[len] = 0;
    if (len + tag <= Printer_Line_Width && len + tag < 255) std::strcat(Line_Buffer, kFooterTag);
    Printer_Text(Line_Buffer, 1);
    Printer_Rule();
}
