#include "win32/Atom.h"

#include "win32/Error.h"

#include <cstdlib>

extern "C"
{

    ATOM WINAPI GlobalAddAtomA(LPCSTR name)
    {
        ULONG_PTR value = reinterpret_cast<ULONG_PTR>(name);
        if (name && (value >> 16) != 0 && name[0] == '#' && name[1] >= '0' && name[1] <= '9')
        {
            char* end = nullptr;
            unsigned long number = std::strtoul(name + 1, &end, 10);
            value = (*end == 0 && number < 0x10000) ? number : 0;
        }
        else if ((value >> 16) != 0)
            value = 0;
        if (value == 0 || value >= MAXINTATOM)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return static_cast<ATOM>(value);
    }
}
