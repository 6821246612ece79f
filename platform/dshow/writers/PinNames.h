#pragma once

// The names of pins that come in numbers: "Input 01", "Video Input 02", ... Internal to the library.

#include <string>

inline std::u16string NumberedPinName(const std::u16string& base, int number)
{
    std::u16string name = base + u" ";
    if (number < 10)
        name += u'0';
    for (char digit : std::to_string(number))
        name += char16_t(digit);
    return name;
}
