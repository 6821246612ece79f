#include "win32/Version.h"

#include "win32/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const char kSectionName[] = ".ostrel_version";

// The version block: a header like Windows' version-info root (length, value length, type, the key
// "VS_VERSION_INFO" in UTF-16, padding to 32 bits), then the fixed file info.
struct SVersionBlock
{
    WORD wLength;
    WORD wValueLength;
    WORD wType;
    char16_t szKey[16];
    WORD padding;
    VS_FIXEDFILEINFO value;
};
static_assert(offsetof(SVersionBlock, value) == 40 && sizeof(SVersionBlock) == 92);

class CElfReader
{
public:
    explicit CElfReader(int descriptor) : mDescriptor(descriptor)
    {
        struct stat info;
        mSize = fstat(descriptor, &info) == 0 ? ULONGLONG(info.st_size) : 0;
    }

    // Finds the record; false with the last error set.
    bool ReadRecord(VS_FIXEDFILEINFO& record)
    {
        unsigned char ident[16];
        if (!Read(0, ident, sizeof(ident)) ||
            memcmp(ident,
                   "\x7F"
                   "ELF",
                   4) != 0 ||
            (ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2))
            return Fail(ERROR_BAD_FORMAT);
        m64 = ident[4] == 2;
        mBigEndian = ident[5] == 2;

        // Section header table: e_shoff, e_shentsize, e_shnum, e_shstrndx.
        ULONGLONG tableOffset = 0, count = 0, stringsIndex = 0, entrySize = 0;
        if (!Number(m64 ? 0x28 : 0x20, m64 ? 8 : 4, tableOffset) ||
            !Number(m64 ? 0x3A : 0x2E, 2, entrySize) || !Number(m64 ? 0x3C : 0x30, 2, count) ||
            !Number(m64 ? 0x3E : 0x32, 2, stringsIndex))
            return Fail(ERROR_BAD_FORMAT);
        if (tableOffset == 0)
            return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
        if (entrySize < (m64 ? 64u : 40u))
            return Fail(ERROR_BAD_FORMAT);
        mTableOffset = tableOffset;
        mEntrySize = entrySize;
        SSection first;
        if (count == 0 || stringsIndex == 0xFFFF)
        {
            // Many sections: the real count and string table index are kept in section 0.
            if (!Section(0, first))
                return Fail(ERROR_BAD_FORMAT);
            if (count == 0)
                count = first.size;
            if (stringsIndex == 0xFFFF)
                stringsIndex = first.link;
        }
        if (count == 0 || count > mSize / entrySize || tableOffset > mSize ||
            count * entrySize > mSize - tableOffset)
            return Fail(ERROR_BAD_FORMAT);
        SSection strings;
        if (stringsIndex >= count || !Section(stringsIndex, strings) || strings.type == 8 /* SHT_NOBITS */ ||
            !InFile(strings.offset, strings.size) || strings.size > (16u << 20))
            return Fail(ERROR_BAD_FORMAT);
        std::vector<char> names(size_t(strings.size) + 1, 0);
        if (!Read(strings.offset, names.data(), size_t(strings.size)))
            return Fail(ERROR_BAD_FORMAT);

        for (ULONGLONG i = 0; i < count; ++i)
        {
            SSection section;
            if (!Section(i, section))
                return Fail(ERROR_BAD_FORMAT);
            if (section.name >= strings.size || strcmp(names.data() + section.name, kSectionName) != 0)
                continue;
            if (section.type == 8 || section.size < sizeof(VS_FIXEDFILEINFO) ||
                !InFile(section.offset, sizeof(VS_FIXEDFILEINFO)))
                return Fail(ERROR_BAD_FORMAT);
            DWORD* fields = &record.dwSignature;
            for (int field = 0; field < 13; ++field)
            {
                ULONGLONG value = 0;
                if (!Number(section.offset + 4 * field, 4, value))
                    return Fail(ERROR_BAD_FORMAT);
                fields[field] = DWORD(value);
            }
            if (record.dwSignature != VS_FFI_SIGNATURE)
                return Fail(ERROR_BAD_FORMAT);
            return true;
        }
        return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
    }

private:
    struct SSection
    {
        ULONGLONG name = 0, type = 0, offset = 0, size = 0, link = 0;
    };

    static bool Fail(DWORD error)
    {
        SetLastError(error);
        return false;
    }

    bool InFile(ULONGLONG offset, ULONGLONG length) const
    {
        return offset <= mSize && length <= mSize - offset;
    }

    bool Read(ULONGLONG offset, void* buffer, size_t length) const
    {
        if (!InFile(offset, length))
            return false;
        size_t done = 0;
        while (done < length)
        {
            const ssize_t got =
                pread(mDescriptor, static_cast<char*>(buffer) + done, length - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += size_t(got);
        }
        return true;
    }

    bool Number(ULONGLONG offset, int width, ULONGLONG& value) const
    {
        unsigned char bytes[8];
        if (!Read(offset, bytes, size_t(width)))
            return false;
        value = 0;
        for (int i = 0; i < width; ++i)
            value |= ULONGLONG(bytes[mBigEndian ? width - 1 - i : i]) << (8 * i);
        return true;
    }

    bool Section(ULONGLONG index, SSection& section) const
    {
        const ULONGLONG at = mTableOffset + index * mEntrySize;
        const int word = m64 ? 8 : 4;
        // sh_name, sh_type, (sh_flags, sh_addr), sh_offset, sh_size, sh_link
        return Number(at, 4, section.name) && Number(at + 4, 4, section.type) &&
               Number(at + 8 + 2 * word, word, section.offset) &&
               Number(at + 8 + 3 * word, word, section.size) && Number(at + 8 + 4 * word, 4, section.link);
    }

    int mDescriptor;
    ULONGLONG mSize = 0;
    bool m64 = false;
    bool mBigEndian = false;
    ULONGLONG mTableOffset = 0;
    ULONGLONG mEntrySize = 0;
};

bool ReadBlock(LPCSTR path, SVersionBlock& block)
{
    if (!path)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : Win32ErrorFromErrno(errno));
        return false;
    }
    struct stat info;
    bool found = false;
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode))
    {
        memset(&block, 0, sizeof(block));
        found = CElfReader(descriptor).ReadRecord(block.value);
    }
    else
        SetLastError(ERROR_BAD_FORMAT);
    close(descriptor);
    if (!found)
        return false;
    block.wLength = WORD(sizeof(SVersionBlock));
    block.wValueLength = WORD(sizeof(VS_FIXEDFILEINFO));
    block.wType = 0;
    const char key[] = "VS_VERSION_INFO";
    for (size_t i = 0; i < sizeof(key); ++i)
        block.szKey[i] = char16_t(key[i]);
    return true;
}
} // namespace

extern "C"
{

    DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR path, LPDWORD handle)
    {
        if (handle)
            *handle = 0;
        SVersionBlock block;
        if (!ReadBlock(path, block))
            return 0;
        SetLastError(ERROR_SUCCESS);
        return DWORD(sizeof(block));
    }

    BOOL WINAPI GetFileVersionInfoA(LPCSTR path, DWORD, DWORD size, LPVOID data)
    {
        if (!data || size < sizeof(WORD))
        {
            SetLastError(data ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        SVersionBlock block;
        if (!ReadBlock(path, block))
            return FALSE;
        const size_t length = size < sizeof(block) ? size : sizeof(block);
        // A cut block says how long it really is, so that a query never reads past the caller's buffer.
        block.wLength = WORD(length);
        memcpy(data, &block, length);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }

    BOOL WINAPI VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length)
    {
        if (!block || !subBlock || !buffer || !length)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const auto* version = static_cast<const SVersionBlock*>(block);
        if (strcmp(subBlock, "\\") != 0)
        {
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return FALSE;
        }
        if (version->wLength < sizeof(SVersionBlock) || version->value.dwSignature != VS_FFI_SIGNATURE)
        {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
            return FALSE;
        }
        *buffer = const_cast<VS_FIXEDFILEINFO*>(&version->value);
        *length = UINT(sizeof(VS_FIXEDFILEINFO));
        return TRUE;
    }
}
