// What a person is doing, in words, for the status lines of the city view and the orders lists.
#pragma once

#include <cstddef>

class CMapObject;

/// Writes the person's activity ("Dead", "No current orders.", the order's name) into the
/// buffer, at most `length` characters and always terminated; the buffer.
char* DescribePersonActivity(CMapObject* person, char* buffer, size_t length);
