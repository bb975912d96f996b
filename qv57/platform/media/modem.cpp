// The modem layer (see modem.h). Waits run on the host clock.
#include "platform/media/modem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/clock.h"
#include "host/serial.h"
#include "platform/system/console.h"
#include "platform/system/input.h"

const char* const Modem_Result_Texts[14] = {"OK",           "CONNECT",      "RING",         "NO CARRIER", "ERROR",
                                            "CONNECT 1200", "NO DIALTONE",  "BUSY",         "NO ANSWER",  "CONNECT 0600",
                                            "CONNECT 2400", "CARRIER 2400", "CONNECT 9600", "CONNECT 4800"};

namespace {

constexpr int32_t kRing = 1024;
constexpr int32_t kNoCarrier = 3;
constexpr int32_t kCarrierLost = -2;
// One character may wait this long for the transmitter before it is dropped.
constexpr uint32_t kPutTimeoutMs = 1000;

uint8_t ring[kRing];
int32_t write_index = -1;
int32_t read_index = -1;
int32_t count = 0;
std::unique_ptr<host::SerialPort> port;

void store(uint8_t b) {
    write_index = (write_index + 1) % kRing;
    ring[write_index] = b;
    ++count;
}

// Moves what the port holds into the ring. A full ring leaves the rest waiting in the port
// rather than overwrite bytes not yet taken; one place stays free so that equal indexes
// still mean an empty ring.
void receive() {
    if (!port) return;
    size_t room = size_t(kRing - 1 - count);
    while (room > 0) {
        uint8_t buf[256];
        const size_t want = std::min({room, port->available(), sizeof buf});
        if (want == 0) return;
        const int32_t n = port->read(buf, want, 0);
        if (n <= 0) return;
        for (int32_t i = 0; i < n; ++i) store(buf[i]);
        room -= size_t(n);
    }
}

// The next byte within the time-out; -1 on a time-out, a key (with the key break) or no
// port, kCarrierLost once the far side has gone and the ring is empty.
int32_t next_byte(int key_break) {
    const uint32_t start = host::tickCount();
    for (;;) {
        if (Modem_Count() > 0) return Modem_Get();
        if (!port) return -1;
        if (port->hungUp()) return kCarrierLost;
        if (key_break && Key_Pending()) return -1;
        if (host::tickCount() - start >= Modem_Timeout_Ms) return -1;
        host::sleepMs(1);
    }
}

host::Parity parity_of(int32_t line_control) {
    if (!(line_control & 0x08)) return host::Parity::None;
    const bool even = line_control & 0x10;
    if (line_control & 0x20) return even ? host::Parity::Space : host::Parity::Mark;  // stick parity
    return even ? host::Parity::Even : host::Parity::Odd;
}

// Result lines of the ring check: a byte, each empty poll waiting 1 ms, more than 32 in a
// row a time-out.
bool polled(int32_t* b) {
    for (int empty = 0; Modem_Count() == 0; ++empty) {
        if (empty >= 32) return false;
        Modem_Wait(1);
    }
    *b = Modem_Get();
    return true;
}

}  // namespace

host::SerialPort* Modem_Device() {
    return port.get();
}

int Modem_Open(int32_t base, int32_t divisor, int32_t line_control) {
    port.reset();
    write_index = -1;
    read_index = -1;
    count = 0;
    port = host::openSerialPort(host::serialDevicePath(base == 0x3F8 ? 1 : 2));
    if (!port) return 0;
    host::SerialSettings settings;
    settings.baud = divisor > 0 ? uint32_t(115200 / divisor) : 0;
    settings.dataBits = 5 + (line_control & 3);
    settings.stopBits = (line_control & 4) ? 2 : 1;
    settings.parity = parity_of(line_control);
    // A port left at other settings than asked for is not reported open.
    if (!port->configure(settings)) {
        port.reset();
        return 0;
    }
    return 1;
}

int Modem_Close() {
    port.reset();
    return 1;
}

void Modem_Interrupt() {
    uint8_t b = 0;
    if (port && count < kRing - 1 && port->read(&b, 1, 0) == 1) store(b);
}

int32_t Modem_Count() {
    receive();
    return count;
}

uint8_t Modem_Get() {
    receive();
    if (write_index == read_index) return 0;
    read_index = (read_index + 1) % kRing;
    if (count > 0) --count;
    return ring[read_index];
}

int32_t Modem_Peek() {
    // The byte the next Modem_Get takes.
    receive();
    return count > 0 ? ring[(read_index + 1) % kRing] : -1;
}

uint8_t Modem_Get_Wait() {
    const int32_t b = next_byte(0);
    return b < 0 ? 0 : uint8_t(b);
}

void Modem_Put(uint8_t c) {
    if (port) port->write(&c, 1, kPutTimeoutMs);
}

void Modem_Send(const char* text, int flag) {
    for (const char* p = text; p && *p; ++p) Modem_Put(uint8_t(*p));
    if (flag) Modem_Put(13);
}

void Modem_Command(const char* text) {
    Modem_Send(text, 1);
    Modem_Wait(18);
}

void Modem_Wait(uint32_t ms) {
    host::sleepMs(ms);
}

void Modem_Flush(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Modem_Get();
    Modem_Wait(1);
    for (int32_t i = 0; i < n; ++i) Modem_Get();
}

void Modem_DTR(int32_t mode) {
    if (port) port->setDtr(mode == 0);
    Modem_Wait(18);
}

int Modem_Hangup() {
    Modem_DTR(1);
    return 0;
}

int32_t Modem_Result(char* answer, int key_break) {
    auto lost = [answer](int32_t b) {
        if (b != kCarrierLost) return -1;
        if (answer) std::strcpy(answer, Modem_Result_Texts[kNoCarrier]);
        return kNoCarrier;
    };
    int32_t b;
    do {
        b = next_byte(key_break);
        if (b < 0) return lost(b);
    } while (b != 10);
    char line[65];
    int n = 0;
    int total = 0;
    for (;;) {
        b = next_byte(key_break);
        if (b < 0) return lost(b);
        if (b == 10) break;
        if (n < 64) line[n++] = char(b);
        ++total;
    }
    // The last character is the carriage return; a longer line keeps its first 64.
    if (total <= 64 && n > 0) --n;
    line[n] = 0;
    if (answer) std::strcpy(answer, line);
    for (int32_t i = 0; i < 14; ++i)
        if (std::strcmp(line, Modem_Result_Texts[i]) == 0) return i;
    return 4;
}

int32_t Modem_Ring_Check() {
    if (Modem_Count() == 0) return -1;
    Modem_Wait(4);
    int32_t b = 0;
    do {
        if (!polled(&b)) {
            Modem_Flush(256);
            return -1;
        }
    } while (b != 10);
    char line[65];
    int n = 0;
    for (;;) {
        if (!polled(&b) || n >= 64) {
            Modem_Flush(256);
            return -1;
        }
        if (b == 10) break;
        line[n++] = char(b);
    }
    if (n > 0) --n;
    line[n] = 0;
    if (std::strcmp(line, "RING") != 0) {
        Modem_Flush(256);
        return -1;
    }
    return 1;
}

int32_t Modem_Init(const char* setup) {
    char answer[65] = "";
    Modem_Command("ATZ");
    int32_t r = Modem_Result(answer, 1);
    Std_Printf("ATZ: %s\n", answer);
    if (r != 0) return -1;
    answer[0] = 0;
    Modem_Command("AT&D2");
    r = Modem_Result(answer, 0);
    Std_Printf("AT&D2: %s\n", answer);
    if (r != 0) return r;
    answer[0] = 0;
    Modem_Command("AT&M0");
    r = Modem_Result(answer, 1);
    Std_Printf("AT&M0: %s\n", answer);
    if (r != 0) return -1;
    if (setup && std::strlen(setup) >= 2) {
        answer[0] = 0;
        Modem_Command(setup);
        Modem_Result(answer, 0);  // the set-up's answer does not decide
        Std_Printf("%s: %s\n", setup, answer);
    }
    return 1;
}

int32_t Modem_Dial(int32_t mode, const char* number) {
    Modem_Flush(256);
    Modem_DTR(0);
    Modem_Wait(18);
    // A number too long for the command line is cut, not written past the text.
    char text[80];
    std::snprintf(text, sizeof text, mode == 1 ? "ATDT%s" : "ATDP%s", number ? number : "");
    Std_Printf("%s\n", text);
    Modem_Command(text);
    const int32_t r = Modem_Result(text, 1);
    Std_Printf("%s\n", text);
    if (r == 1 || r == 5 || r == 10) return r;
    Modem_Hangup();
    return -1;
}

int32_t Modem_Answer() {
    Modem_Flush(256);
    Modem_Hangup();
    Modem_DTR(0);
    if (Modem_Result(nullptr, 1) != 2) return -1;
    Modem_Command("ATA");
    const int32_t r = Modem_Result(nullptr, 1);
    if (r == 1 || r == 5 || r == 10) return r;
    Modem_Hangup();
    return r;
}
