#pragma once

// Files on POSIX paths: '/' separates folders, names are case-sensitive, and no length limit of 260
// applies to a path (only to the name of one folder entry in WIN32_FIND_DATA, which POSIX keeps below).

#include "win32/Error.h"
#include "win32/Export.h"
#include "win32/Sync.h"
#include "win32/Types.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

struct OVERLAPPED
{
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    union
    {
        struct
        {
            DWORD Offset;
            DWORD OffsetHigh;
        };
        LPVOID Pointer;
    };
    HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;
typedef void(WINAPI* LPOVERLAPPED_COMPLETION_ROUTINE)(DWORD errorCode, DWORD bytesTransferred,
                                                      LPOVERLAPPED overlapped);

struct WIN32_FIND_DATAA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATA;

extern "C"
{
    // Share modes are accepted and not enforced: POSIX files have no mandatory sharing. A folder opens only
    // with FILE_FLAG_BACKUP_SEMANTICS. With FILE_FLAG_OVERLAPPED and an OVERLAPPED record, ReadFile and
    // WriteFile work at the record's offset and complete before they return (the record's event is set).
    WIN32_API HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD shareMode,
                                        LPSECURITY_ATTRIBUTES attributes, DWORD disposition,
                                        DWORD flagsAndAttributes, HANDLE templateFile);
    WIN32_API BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read,
                                   LPOVERLAPPED overlapped);
    WIN32_API BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                                    LPOVERLAPPED overlapped);
    // Writes at the record's offset; the routine runs on the calling thread at its next alertable wait
    // (SleepEx, WaitForSingleObjectEx). The record's event member is left to the caller.
    WIN32_API BOOL WINAPI WriteFileEx(HANDLE file, LPCVOID buffer, DWORD toWrite, LPOVERLAPPED overlapped,
                                      LPOVERLAPPED_COMPLETION_ROUTINE routine);
    WIN32_API DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method);
    WIN32_API DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);

    WIN32_API DWORD WINAPI GetFileAttributesA(LPCSTR path);
    WIN32_API BOOL WINAPI DeleteFileA(LPCSTR path);
    WIN32_API BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
    // Fails with ERROR_ALREADY_EXISTS when the new name exists; a file moves across file systems as well.
    WIN32_API BOOL WINAPI MoveFileA(LPCSTR existing, LPCSTR newName);
    // MOVEFILE_REPLACE_EXISTING: a file already at the new name is replaced in one step (a rename on the
    // same file system; ERROR_NOT_SAME_DEVICE across file systems). MOVEFILE_WRITE_THROUGH: returns once
    // the move is on the disk. Without MOVEFILE_REPLACE_EXISTING, as MoveFileA.
    WIN32_API BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags);
    // Returns once the file's data written so far is on the disk.
    WIN32_API BOOL WINAPI FlushFileBuffers(HANDLE file);

    // The pattern's last component may hold '*' and '?' ("*.*" matches every name); entries come in byte
    // order of their names, "." and ".." included as the folder listing gives them.
    WIN32_API HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
    WIN32_API BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
    WIN32_API BOOL WINAPI FindClose(HANDLE find);
}

inline HANDLE CreateFile(LPCSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                         DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile)
{
    return CreateFileA(path, access, shareMode, attributes, disposition, flagsAndAttributes, templateFile);
}
inline DWORD GetFileAttributes(LPCSTR path)
{
    return GetFileAttributesA(path);
}
inline BOOL DeleteFile(LPCSTR path)
{
    return DeleteFileA(path);
}
inline BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES attributes)
{
    return CreateDirectoryA(path, attributes);
}
inline BOOL MoveFile(LPCSTR existing, LPCSTR newName)
{
    return MoveFileA(existing, newName);
}
inline BOOL MoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags)
{
    return MoveFileExA(existing, newName, flags);
}
inline HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    return FindFirstFileA(pattern, data);
}
inline BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATAA data)
{
    return FindNextFileA(find, data);
}
