#include "win32/Atom.h"
#include "win32/Error.h"

#include <gtest/gtest.h>

TEST(Atom, IntegerAtomsAreTheirOwnValue)
{
    struct SCase
    {
        LPCSTR name;
        ATOM atom;
    };
    const SCase cases[] = {
        {MAKEINTATOM(1), 1},
        {MAKEINTATOM(5), 5},
        {MAKEINTATOM(0xBFFF), 0xBFFF},
        {MAKEINTATOM(0), 0},
        {MAKEINTATOM(0xC000), 0},
        {MAKEINTATOM(0xFFFF), 0},
        {"#42", 42},
        {"#49151", 0xBFFF},
        {"#49152", 0},
        {"#", 0},
        {"#12x", 0},
        {"Named", 0},
    };
    for (const SCase& c : cases)
    {
        SetLastError(0);
        EXPECT_EQ(GlobalAddAtom(c.name), c.atom) << reinterpret_cast<ULONG_PTR>(c.name);
        if (c.atom == 0)
        {
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
        }
    }
}
