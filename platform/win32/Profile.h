#pragma once

// Ini files with the GetPrivateProfile*/WritePrivateProfileString semantics: "[section]" lines, then
// "key=value" lines; sections and keys compare without regard to ASCII case and the first of equal names
// counts; names and values are read without their surrounding blanks, and a value enclosed in a pair of
// double or single quotes without them; lines starting with ';' (and any other line without '=') are kept
// but never read.
//
// Files under the program's folder are redirected to the per-user folder (win32/UserFolders.h): reads take
// the per-user copy when it exists, writes go to it, starting from the program's file on the first write.
// Every write replaces the file whole and atomically (temporary file beside it, flushed, renamed), keeping
// the file's permissions, line ends ("\r\n" when its first line has one) and every line it does not change.

#include "win32/Export.h"
#include "win32/Types.h"

extern "C"
{
    // section and key given: the key's value, or the default (null: "") without its trailing blanks; at
    // most size - 1 characters and a terminator; returns the characters copied without the terminator.
    // section null: the names of every section; key null: the names of the section's keys. Each name ends
    // with a NUL and the list with one more; when the list does not fit, its last name is cut and followed
    // by two NULs and the result is size - 2. A missing file reads as an empty one.
    WIN32_API DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText,
                                                    LPSTR buffer, DWORD size, LPCSTR fileName);

    // The leading integer of the key's value as a 32-bit pattern: optional sign, decimal or "0x" hex
    // ("-1" gives 0xFFFFFFFF, "55zz" gives 55, text without digits 0); the default when the key is missing.
    WIN32_API UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue,
                                                LPCSTR fileName);

    // Writes "key=value" in place of the key's line, or as the section's last key, or in a new section at
    // the end; the file is made when missing (its folder is not, unless redirected). A null value deletes
    // the key, a null key the whole section with every line in it. All three null: nothing to do, TRUE.
    WIN32_API BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value,
                                                     LPCSTR fileName);
}

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA

// Not of Windows: several writes to one ini file made as one. While the batch lives, the reads and writes of
// its thread that name the file by the same text as the batch see and change a copy held in memory, and
// End (or the destructor) writes the file once, atomically, when anything changed. Other threads wait for
// the ini functions until the batch ends, and a process that dies inside a batch leaves the file as it was
// before it. A batch inside another on the same thread joins the outer one. Build and end a batch on the
// same thread.
class WIN32_API StProfileBatch
{
public:
    explicit StProfileBatch(LPCSTR fileName);
    ~StProfileBatch();
    StProfileBatch(const StProfileBatch&) = delete;
    StProfileBatch& operator=(const StProfileBatch&) = delete;

    // Writes the file when the batch changed it; FALSE when that write failed, which leaves the file as it
    // was. A joined batch writes nothing itself. Later calls return the same result.
    BOOL End();

private:
    bool mEnded = false;
    BOOL mResult = TRUE;
};
