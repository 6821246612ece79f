#pragma once

// The registry: keys and typed values with the Reg* functions' semantics and Windows' error numbers,
// kept in plain files of the per-user folder (win32/UserFolders.h): HKEY_CURRENT_USER in user.reg,
// HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT in machine.reg. A new store holds HKEY_CURRENT_USER\Software,
// HKEY_LOCAL_MACHINE\Software and HKEY_CLASSES_ROOT\CLSID.
//
// Key and value names compare without regard to ASCII case; a key keeps the case it was made with.
// Subkeys enumerate in name order, values in the order they were made.
//
// Every change is saved at once: under an exclusive lock on "<store>.lock" the store file is read again,
// the change applied to what it holds and the whole store written to "<store>.tmp", flushed to disk and
// renamed over the store, so that processes writing at the same time lose nothing and a crash never
// leaves a half-written store. A store file that cannot be parsed is kept aside as
// "<store>.broken-<time>[-n]" (never overwriting one) and an empty store is used in its place.
//
// An open key is known by its path: a key deleted while open, by this or another process, answers
// ERROR_KEY_DELETED.
//
// The store file is text, one item a line:
//     OSTREL-REGISTRY 1                              first line
//     # ...                                          comment; blank lines are ignored
//     key "HKEY_CURRENT_USER" "Software" "Ostrel"    a key, by the names of its path from the root
//     value "Name" sz "text"                         REG_SZ of the text and one terminating NUL
//     value "Count" dword 0x0000002a                 REG_DWORD of four bytes
//     value "Blob" binary 0a0bff                     REG_BINARY, hex bytes (none for an empty value)
//     value "Other" type 7 hex 6100                  any type, any bytes, as stored
// A value line belongs to the last key line before it; "" names a key's default value. Within quotes
// \\, \", \n, \r, \t and \xHH escape; any other byte stands for itself (names and texts are UTF-8).

#include "win32/Error.h"
#include "win32/Export.h"
#include "win32/Types.h"

typedef LONG LSTATUS;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))

#define REG_NONE 0ul
#define REG_SZ 1ul
#define REG_EXPAND_SZ 2ul
#define REG_BINARY 3ul
#define REG_DWORD 4ul
#define REG_DWORD_LITTLE_ENDIAN 4ul
#define REG_DWORD_BIG_ENDIAN 5ul
#define REG_LINK 6ul
#define REG_MULTI_SZ 7ul
#define REG_QWORD 11ul

#define KEY_QUERY_VALUE 0x0001ul
#define KEY_SET_VALUE 0x0002ul
#define KEY_CREATE_SUB_KEY 0x0004ul
#define KEY_ENUMERATE_SUB_KEYS 0x0008ul
#define KEY_NOTIFY 0x0010ul
#define KEY_CREATE_LINK 0x0020ul
#define KEY_WOW64_64KEY 0x0100ul
#define KEY_WOW64_32KEY 0x0200ul
#define KEY_READ 0x20019ul
#define KEY_EXECUTE 0x20019ul
#define KEY_WRITE 0x20006ul
#define KEY_ALL_ACCESS 0xF003Ful

#define REG_OPTION_NON_VOLATILE 0x0000ul
#define REG_OPTION_VOLATILE 0x0001ul
#define REG_OPTION_CREATE_LINK 0x0002ul
#define REG_OPTION_BACKUP_RESTORE 0x0004ul
#define REG_OPTION_OPEN_LINK 0x0008ul

#define REG_CREATED_NEW_KEY 0x0001ul
#define REG_OPENED_EXISTING_KEY 0x0002ul

// Windows' limits: 255 characters for a key name, 16383 for a value name.
#define REG_MAX_KEY_NAME 255u
#define REG_MAX_VALUE_NAME 16383u

extern "C"
{
    // Opens a subkey path ("a\\b"; null or "" opens the key itself again). The access asked for is
    // checked by the operations on the handle: querying needs KEY_QUERY_VALUE, setting and deleting
    // values KEY_SET_VALUE, making subkeys KEY_CREATE_SUB_KEY, listing subkeys KEY_ENUMERATE_SUB_KEYS.
    WIN32_API LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access,
                                           PHKEY result);

    // Opens a subkey path, making every missing key of it. The class and the security attributes are not
    // kept (any pointer type is accepted for the latter); volatile keys are kept like the others.
    WIN32_API LSTATUS WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                                             DWORD options, REGSAM access, const void* securityAttributes,
                                             PHKEY result, LPDWORD disposition);

    // Size query (data null), then data: the stored bytes as they are, of any type. A buffer too small
    // gives ERROR_MORE_DATA with the size needed.
    WIN32_API LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                                              LPBYTE data, LPDWORD dataSize);

    // Stores the bytes as given; for REG_SZ the size should count the terminator.
    WIN32_API LSTATUS WINAPI RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type,
                                            const BYTE* data, DWORD dataSize);

    WIN32_API LSTATUS WINAPI RegDeleteValueA(HKEY key, LPCSTR valueName);

    // Deletes a subkey that has no subkeys of its own (ERROR_ACCESS_DENIED otherwise).
    WIN32_API LSTATUS WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey);

    // nameSize: in, the buffer's characters with the terminator; out, the name's without. The class comes
    // back empty and the last write time as zero.
    WIN32_API LSTATUS WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize,
                                           LPDWORD reserved, LPSTR keyClass, LPDWORD classSize,
                                           LPFILETIME lastWriteTime);

    WIN32_API LSTATUS WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize,
                                           LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);

    WIN32_API LSTATUS WINAPI RegCloseKey(HKEY key);
}

#define RegOpenKeyEx RegOpenKeyExA
#define RegCreateKeyEx RegCreateKeyExA
#define RegQueryValueEx RegQueryValueExA
#define RegSetValueEx RegSetValueExA
#define RegDeleteValue RegDeleteValueA
#define RegDeleteKey RegDeleteKeyA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumValue RegEnumValueA

// Not of Windows: several changes to one store saved as one. While the batch lives, the changes its thread
// makes to the store of the key's root (user.reg for HKEY_CURRENT_USER, machine.reg for the other roots)
// are made under the store's lock and kept in memory, and End (or the destructor) saves them all in one
// write. Other threads and other processes wait for the store until the batch ends, and a process that
// dies inside a batch leaves the store as it was before it. A batch inside another on the same thread joins
// the outer one. Build and end a batch on the same thread.
class WIN32_API StRegistryBatch
{
public:
    explicit StRegistryBatch(HKEY key);
    ~StRegistryBatch();
    StRegistryBatch(const StRegistryBatch&) = delete;
    StRegistryBatch& operator=(const StRegistryBatch&) = delete;

    // Saves the batch's changes; ERROR_SUCCESS, or the error of the save, after which the store holds what
    // it held before the batch. A joined batch saves nothing itself. Later calls return the same result.
    LSTATUS End();

private:
    bool mEnded = false;
    LSTATUS mStatus = ERROR_SUCCESS;
};
