#include "win32/Profile.h"

#include "win32/Error.h"
#include "win32/NumberText.h"
#include "win32/PosixIo.h"
#include "win32/UserFolders.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Recursive: a batch holds it from its start to its end while its thread goes on calling the functions.
std::recursive_mutex& ProfileLock()
{
    static std::recursive_mutex lock;
    return lock;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

bool SameName(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

enum ELine
{
    kOtherLine,
    kSectionLine,
    kKeyLine
};

struct SLine
{
    std::string text; // without its line end
    ELine kind = kOtherLine;
    std::string name;  // section or key name
    std::string value; // a key's value as read
};

SLine Classify(std::string text)
{
    SLine line;
    line.text = std::move(text);
    const std::string trimmed = Trim(line.text);
    if (trimmed.empty() || trimmed[0] == ';')
        return line;
    if (trimmed[0] == '[')
    {
        const size_t close = trimmed.find(']');
        line.kind = kSectionLine;
        line.name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return line;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return line;
    line.kind = kKeyLine;
    line.name = Trim(trimmed.substr(0, equals));
    std::string value = Trim(trimmed.substr(equals + 1));
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    line.value = value;
    return line;
}

struct SIniFile
{
    std::vector<SLine> lines;
    std::string lineEnd = "\n";
    bool endsWithLineEnd = true;

    // Index of the first section line of that name, or -1.
    long FindSection(const char* section) const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == kSectionLine && SameName(lines[i].name, section))
                return static_cast<long>(i);
        return -1;
    }

    // One past the section's last line.
    size_t SectionEnd(long section) const
    {
        size_t i = static_cast<size_t>(section) + 1;
        while (i < lines.size() && lines[i].kind != kSectionLine)
            ++i;
        return i;
    }

    long FindKey(long section, const char* key) const
    {
        if (section < 0)
            return -1;
        const size_t end = SectionEnd(section);
        for (size_t i = static_cast<size_t>(section) + 1; i < end; ++i)
            if (lines[i].kind == kKeyLine && SameName(lines[i].name, key))
                return static_cast<long>(i);
        return -1;
    }
};

// False when the file cannot be read for another reason than not being there.
bool ReadIni(const std::string& path, SIniFile& ini, bool& exists)
{
    ini = SIniFile();
    exists = false;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return errno == ENOENT || errno == ENOTDIR;
    exists = true;
    std::string text;
    const bool read = UPosixIo::ReadAll(file, text);
    ::close(file);
    if (!read)
        return false;
    size_t start = 0;
    bool first = true;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
            if (first)
                ini.lineEnd = "\r\n";
        }
        first = false;
        ini.lines.push_back(Classify(std::move(line)));
        ini.endsWithLineEnd = ended;
        start = end + 1;
    }
    return true;
}

bool WriteIni(const std::string& requested, const SIniFile& ini)
{
    // Write through a link to the file it names rather than replacing the link.
    std::string path = requested;
    if (char* real = ::realpath(requested.c_str(), nullptr))
    {
        path = real;
        std::free(real);
    }
    std::string text;
    for (size_t i = 0; i < ini.lines.size(); ++i)
    {
        text += ini.lines[i].text;
        if (i + 1 < ini.lines.size() || ini.endsWithLineEnd)
            text += ini.lineEnd;
    }
    static std::atomic<unsigned> sCounter{0};
    const std::string temporary =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter.fetch_add(1));
    UPosixIo::SNewFile how;
    how.exclusive = true;
    how.mode = 0666;
    how.keepMode = true;
    const UPosixIo::SReplaced replaced = UPosixIo::ReplaceFile(path, temporary, text, how);
    if (replaced.failed != UPosixIo::kReplaceDone)
    {
        SetLastError(Win32ErrorFromErrno(replaced.error));
        return false;
    }
    return true;
}

// Copies a list of names, each with its NUL, and the closing NUL, with the rules for a list that does not
// fit.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    std::string list;
    for (const std::string& name : names)
    {
        list += name;
        list += '\0';
    }
    if (size < 2)
    {
        buffer[0] = '\0';
        return 0;
    }
    if (list.size() + 1 > size)
    {
        std::memcpy(buffer, list.data(), size - 2);
        buffer[size - 2] = '\0';
        buffer[size - 1] = '\0';
        return size - 2;
    }
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    if (list.empty())
    {
        buffer[1] = '\0';
        return 0;
    }
    return static_cast<DWORD>(list.size());
}

DWORD CopyText(const std::string& text, LPSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const size_t count = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

// The batch in progress (StProfileBatch): the file as read at its start with the batch's changes.
struct SBatch
{
    int depth = 0;
    bool active = false; // false: the file could not be read, and nothing is batched
    std::string fileName;
    SIniFile ini;
    bool exists = false;
    bool redirected = false; // written to the per-user copy, which does not exist yet
    bool changed = false;
};

SBatch& Batch()
{
    static SBatch batch;
    return batch;
}

// The batch's file when the name is the batch's, else null.
SIniFile* BatchFile(LPCSTR fileName)
{
    SBatch& batch = Batch();
    if (batch.depth == 0 || !batch.active || fileName == nullptr || batch.fileName != fileName)
        return nullptr;
    return &batch.ini;
}

// The value of a key, or false when the file, section or key is missing.
bool ReadValue(LPCSTR section, LPCSTR key, LPCSTR fileName, std::string& value)
{
    SIniFile read;
    bool exists = false;
    const SIniFile* ini = BatchFile(fileName);
    if (ini != nullptr)
        exists = Batch().exists;
    else if (fileName != nullptr && ReadIni(UUserFolders::GetReadPath(fileName), read, exists))
        ini = &read;
    if (ini == nullptr || !exists)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    const long line = ini->FindKey(ini->FindSection(section), key);
    if (line < 0)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    value = ini->lines[static_cast<size_t>(line)].value;
    SetLastError(ERROR_SUCCESS);
    return true;
}
enum EChange
{
    kUntouched, // nothing to delete
    kSameValue, // the key already holds the value as written
    kChanged
};

// One write of WritePrivateProfileString applied to the lines of a file.
EChange ChangeIni(SIniFile& ini, LPCSTR section, LPCSTR key, LPCSTR value)
{
    const long at = ini.FindSection(section);
    if (key == nullptr)
    {
        if (at < 0)
            return kUntouched;
        ini.lines.erase(ini.lines.begin() + at, ini.lines.begin() + static_cast<long>(ini.SectionEnd(at)));
        if (ini.lines.empty())
            ini.endsWithLineEnd = true;
        return kChanged;
    }
    const long line = ini.FindKey(at, key);
    if (value == nullptr)
    {
        if (line < 0)
            return kUntouched;
        ini.lines.erase(ini.lines.begin() + line);
        return kChanged;
    }
    if (line >= 0)
    {
        SLine& existing = ini.lines[static_cast<size_t>(line)];
        const std::string text = existing.name + "=" + value;
        if (existing.text == text)
            return kSameValue;
        existing = Classify(text);
    }
    else if (at >= 0)
    {
        // After the section's last line that is not blank, so that a blank line before the next section
        // stays where it is.
        size_t insert = ini.SectionEnd(at);
        while (insert > static_cast<size_t>(at) + 1 && Trim(ini.lines[insert - 1].text).empty())
            --insert;
        if (insert == ini.lines.size())
            ini.endsWithLineEnd = true;
        ini.lines.insert(ini.lines.begin() + static_cast<long>(insert),
                         Classify(std::string(key) + "=" + value));
    }
    else
    {
        ini.endsWithLineEnd = true;
        ini.lines.push_back(Classify("[" + std::string(section) + "]"));
        ini.lines.push_back(Classify(std::string(key) + "=" + value));
    }
    return kChanged;
}
} // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                                                 DWORD size, LPCSTR fileName)
{
    std::lock_guard<std::recursive_mutex> guard(ProfileLock());
    if (section == nullptr || key == nullptr)
    {
        SIniFile read;
        bool exists = false;
        const SIniFile* batched = BatchFile(fileName);
        if (batched != nullptr)
            exists = Batch().exists;
        else if (fileName != nullptr)
            ReadIni(UUserFolders::GetReadPath(fileName), read, exists);
        const SIniFile& ini = batched != nullptr ? *batched : read;
        std::vector<std::string> names;
        if (section == nullptr)
        {
            for (const SLine& line : ini.lines)
            {
                if (line.kind != kSectionLine)
                    continue;
                bool seen = false;
                for (const std::string& name : names)
                    seen = seen || SameName(name, line.name.c_str());
                if (!seen)
                    names.push_back(line.name);
            }
        }
        else
        {
            const long at = ini.FindSection(section);
            if (at >= 0)
                for (size_t i = static_cast<size_t>(at) + 1; i < ini.SectionEnd(at); ++i)
                    if (ini.lines[i].kind == kKeyLine)
                        names.push_back(ini.lines[i].name);
        }
        SetLastError(exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        return CopyList(names, buffer, size);
    }
    std::string value;
    if (ReadValue(section, key, fileName, value))
        return CopyText(value, buffer, size);
    std::string fallback = defaultText != nullptr ? defaultText : "";
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.pop_back();
    return CopyText(fallback, buffer, size);
}

extern "C" UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    if (section == nullptr || key == nullptr)
        return static_cast<UINT>(defaultValue);
    std::lock_guard<std::recursive_mutex> guard(ProfileLock());
    std::string value;
    if (!ReadValue(section, key, fileName, value))
        return static_cast<UINT>(defaultValue);
    ULONG number = 0;
    UNumberText::ToPattern(value.c_str(), number);
    return number;
}

extern "C" BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (section == nullptr && key == nullptr && value == nullptr)
        return TRUE;
    if (section == nullptr || fileName == nullptr || *fileName == '\0')
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::recursive_mutex> guard(ProfileLock());
    if (SIniFile* batched = BatchFile(fileName))
    {
        // Written when the batch ends.
        const EChange change = ChangeIni(*batched, section, key, value);
        SBatch& batch = Batch();
        batch.changed = batch.changed || change == kChanged || (change == kSameValue && batch.redirected);
        return TRUE;
    }
    const std::string writePath = UUserFolders::GetWritePath(fileName);
    // The first write of a redirected file starts from the program's copy.
    const std::string readPath = UUserFolders::GetReadPath(fileName);
    SIniFile ini;
    bool exists = false;
    if (!ReadIni(readPath, ini, exists))
    {
        SetLastErrorFromErrno();
        return FALSE;
    }
    const EChange change = ChangeIni(ini, section, key, value);
    // A value written again as it is still makes the per-user copy of a redirected file.
    if (change == kUntouched || (change == kSameValue && writePath == readPath))
        return TRUE;
    return WriteIni(writePath, ini) ? TRUE : FALSE;
}

StProfileBatch::StProfileBatch(LPCSTR fileName)
{
    ProfileLock().lock();
    SBatch& batch = Batch();
    if (batch.depth++ > 0 || fileName == nullptr || *fileName == '\0')
        return;
    batch.fileName = fileName;
    batch.changed = false;
    const std::string readPath = UUserFolders::GetReadPath(fileName);
    const std::string redirect = UUserFolders::GetRedirectPath(fileName);
    batch.redirected = !redirect.empty() && redirect != readPath;
    batch.active = ReadIni(readPath, batch.ini, batch.exists);
}

StProfileBatch::~StProfileBatch()
{
    End();
}

BOOL StProfileBatch::End()
{
    if (mEnded)
        return mResult;
    mEnded = true;
    SBatch& batch = Batch();
    if (--batch.depth == 0)
    {
        if (batch.active && batch.changed)
            mResult = WriteIni(UUserFolders::GetWritePath(batch.fileName.c_str()), batch.ini) ? TRUE : FALSE;
        batch = SBatch();
    }
    ProfileLock().unlock();
    return mResult;
}
