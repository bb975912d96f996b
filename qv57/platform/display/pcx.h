// The PCX reader: portraits, manager pictures and the converters' source art.
#pragma once

struct RastPort;

/// Reads a PCX file into a new 8-bit picture with its palette (0-63 scale) or, for three
/// planes, a 24-bit picture of red, green, blue bytes. Null on failure; with a message buffer
/// the German reason is copied into it.
RastPort* Load_PCX(const char* path, char* message_buffer);
