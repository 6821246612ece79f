#include "win32/Registry.h"

#include "win32/PosixIo.h"
#include "win32/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// ----------------------------------------------------------------------------------------------------------
// The tree of keys and values.

enum ERoot
{
    kClassesRoot,
    kCurrentUser,
    kLocalMachine,
    kRootCount
};

const char* const kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

std::string Fold(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

struct SValue
{
    std::string name;
    std::string folded;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct SKey
{
    std::string name;
    std::string folded;
    std::vector<SKey> children; // in order of their folded names
    std::vector<SValue> values; // in order of making

    SKey* FindChild(const std::string& foldedName)
    {
        auto it = std::lower_bound(children.begin(), children.end(), foldedName,
                                   [](const SKey& key, const std::string& f) { return key.folded < f; });
        return it != children.end() && it->folded == foldedName ? &*it : nullptr;
    }

    SKey& AddChild(const std::string& childName)
    {
        const std::string f = Fold(childName);
        auto it =
            std::lower_bound(children.begin(), children.end(), f,
                             [](const SKey& key, const std::string& folded) { return key.folded < folded; });
        if (it != children.end() && it->folded == f)
            return *it;
        SKey child;
        child.name = childName;
        child.folded = f;
        return *children.insert(it, std::move(child));
    }

    bool RemoveChild(const std::string& foldedName)
    {
        for (auto it = children.begin(); it != children.end(); ++it)
            if (it->folded == foldedName)
            {
                children.erase(it);
                return true;
            }
        return false;
    }

    SValue* FindValue(const std::string& foldedName)
    {
        for (SValue& value : values)
            if (value.folded == foldedName)
                return &value;
        return nullptr;
    }
};

// One store file's keys: the roots it holds.
struct SContent
{
    SKey roots[kRootCount];
    bool held[kRootCount] = {false, false, false};
};

// The file of a root.
enum EStore
{
    kUserStore,
    kMachineStore,
    kStoreCount
};

EStore StoreOf(ERoot root)
{
    return root == kCurrentUser ? kUserStore : kMachineStore;
}

std::string StorePath(EStore store)
{
    return UUserFolders::GetUserFolder() + (store == kUserStore ? "/user.reg" : "/machine.reg");
}

SContent NewContent(EStore store)
{
    SContent content;
    for (int r = 0; r < kRootCount; ++r)
    {
        if (StoreOf(static_cast<ERoot>(r)) != store)
            continue;
        content.held[r] = true;
        content.roots[r].name = kRootNames[r];
        content.roots[r].folded = Fold(kRootNames[r]);
    }
    // The keys Windows has from the start and that programs open without making them.
    if (store == kUserStore)
        content.roots[kCurrentUser].AddChild("Software");
    else
    {
        content.roots[kLocalMachine].AddChild("Software");
        content.roots[kClassesRoot].AddChild("CLSID");
    }
    return content;
}

// ----------------------------------------------------------------------------------------------------------
// The text form of a store.

const char* const kHeader = "OSTREL-REGISTRY 1";

void AppendQuoted(std::string& out, const char* bytes, size_t length)
{
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    // Runs of bytes that stand for themselves go in whole.
    size_t plain = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c != 0x7f && c != '\\' && c != '"')
            continue;
        out.append(bytes + plain, i - plain);
        plain = i + 1;
        switch (c)
        {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
    }
    out.append(bytes + plain, length - plain);
    out += '"';
}

void AppendQuoted(std::string& out, const std::string& text)
{
    AppendQuoted(out, text.data(), text.size());
}

void AppendHex(std::string& out, const std::vector<BYTE>& data)
{
    static const char kHex[] = "0123456789abcdef";
    for (BYTE b : data)
    {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
}

void AppendValue(std::string& out, const SValue& value)
{
    out += "value ";
    AppendQuoted(out, value.name);
    const std::vector<BYTE>& data = value.data;
    if (value.type == REG_SZ && !data.empty() && data.back() == 0 &&
        std::find(data.begin(), data.end() - 1, 0) == data.end() - 1)
    {
        out += " sz ";
        AppendQuoted(out, reinterpret_cast<const char*>(data.data()), data.size() - 1);
    }
    else if (value.type == REG_DWORD && data.size() == 4)
    {
        const DWORD number = static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
                             static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
        char text[16];
        std::snprintf(text, sizeof(text), "0x%08x", static_cast<unsigned>(number));
        out += " dword ";
        out += text;
    }
    else if (value.type == REG_BINARY)
    {
        out += " binary";
        if (!data.empty())
        {
            out += ' ';
            AppendHex(out, data);
        }
    }
    else
    {
        out += " type " + std::to_string(value.type) + " hex";
        if (!data.empty())
        {
            out += ' ';
            AppendHex(out, data);
        }
    }
    out += '\n';
}

void AppendKey(std::string& out, const SKey& key, std::vector<const SKey*>& path)
{
    path.push_back(&key);
    out += "key";
    for (const SKey* part : path)
    {
        out += ' ';
        AppendQuoted(out, part->name);
    }
    out += '\n';
    for (const SValue& value : key.values)
        AppendValue(out, value);
    for (const SKey& child : key.children)
        AppendKey(out, child, path);
    path.pop_back();
}

// Into a buffer kept from one save to the next (under the registry lock), so that a large store is not
// built in fresh memory each time.
const std::string& Serialise(const SContent& content)
{
    static std::string out;
    out.assign(kHeader);
    out += '\n';
    for (int r = 0; r < kRootCount; ++r)
    {
        if (!content.held[r])
            continue;
        std::vector<const SKey*> path;
        AppendKey(out, content.roots[r], path);
    }
    return out;
}

// Reads one line's words: bare words and quoted texts.
class CLineReader
{
public:
    explicit CLineReader(const std::string& line) : mLine(line) {}

    bool AtEnd()
    {
        SkipBlanks();
        return mPosition >= mLine.size();
    }

    bool NextIsQuoted()
    {
        SkipBlanks();
        return mPosition < mLine.size() && mLine[mPosition] == '"';
    }

    bool Word(std::string& word)
    {
        SkipBlanks();
        const size_t start = mPosition;
        while (mPosition < mLine.size() && mLine[mPosition] != ' ' && mLine[mPosition] != '\t')
            ++mPosition;
        word.assign(mLine, start, mPosition - start);
        return !word.empty() && word[0] != '"';
    }

    bool Quoted(std::string& text)
    {
        SkipBlanks();
        text.clear();
        if (mPosition >= mLine.size() || mLine[mPosition] != '"')
            return false;
        ++mPosition;
        while (mPosition < mLine.size())
        {
            const char c = mLine[mPosition++];
            if (c == '"')
                return mPosition >= mLine.size() || mLine[mPosition] == ' ' || mLine[mPosition] == '\t';
            if (c != '\\')
            {
                text += c;
                continue;
            }
            if (mPosition >= mLine.size())
                return false;
            const char e = mLine[mPosition++];
            switch (e)
            {
                case '\\':
                case '"':
                    text += e;
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'x':
                {
                    if (mPosition + 2 > mLine.size())
                        return false;
                    const int high = HexDigit(mLine[mPosition]);
                    const int low = HexDigit(mLine[mPosition + 1]);
                    if (high < 0 || low < 0)
                        return false;
                    text += static_cast<char>(high << 4 | low);
                    mPosition += 2;
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

private:
    void SkipBlanks()
    {
        while (mPosition < mLine.size() && (mLine[mPosition] == ' ' || mLine[mPosition] == '\t'))
            ++mPosition;
    }

    const std::string& mLine;
    size_t mPosition = 0;
};

bool ParseHex(const std::string& text, std::vector<BYTE>& data)
{
    if (text.size() % 2 != 0)
        return false;
    data.clear();
    for (size_t i = 0; i < text.size(); i += 2)
    {
        const int high = CLineReader::HexDigit(text[i]);
        const int low = CLineReader::HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        data.push_back(static_cast<BYTE>(high << 4 | low));
    }
    return true;
}

bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long& number)
{
    if (text.empty())
        return false;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    number = 0;
    for (size_t i = hex ? 2 : 0; i < text.size(); ++i)
    {
        const int digit =
            hex ? CLineReader::HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            return false;
        number = number * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        if (number > limit)
            return false;
    }
    return true;
}

bool ValidKeyName(const std::string& name)
{
    return !name.empty() && name.size() <= REG_MAX_KEY_NAME && name.find('\\') == std::string::npos;
}

bool ParseValueLine(CLineReader& reader, SValue& value)
{
    if (!reader.Quoted(value.name) || value.name.size() > REG_MAX_VALUE_NAME)
        return false;
    value.folded = Fold(value.name);
    std::string form;
    if (!reader.Word(form))
        return false;
    value.data.clear();
    if (form == "sz")
    {
        std::string text;
        if (!reader.Quoted(text))
            return false;
        value.type = REG_SZ;
        value.data.assign(text.begin(), text.end());
        value.data.push_back(0);
    }
    else if (form == "dword")
    {
        std::string text;
        unsigned long long number = 0;
        if (!reader.Word(text) || !ParseNumber(text, 0xFFFFFFFFull, number))
            return false;
        value.type = REG_DWORD;
        for (int i = 0; i < 4; ++i)
            value.data.push_back(static_cast<BYTE>(number >> (8 * i)));
    }
    else if (form == "binary")
    {
        value.type = REG_BINARY;
        std::string text;
        if (!reader.AtEnd() && (!reader.Word(text) || !ParseHex(text, value.data)))
            return false;
    }
    else if (form == "type")
    {
        std::string text;
        unsigned long long number = 0;
        if (!reader.Word(text) || !ParseNumber(text, 0xFFFFFFFFull, number))
            return false;
        value.type = static_cast<DWORD>(number);
        if (!reader.Word(text) || text != "hex")
            return false;
        if (!reader.AtEnd() && (!reader.Word(text) || !ParseHex(text, value.data)))
            return false;
    }
    else
        return false;
    return reader.AtEnd();
}

// False when the text is not a store of this file.
bool Parse(const std::string& text, EStore store, SContent& content)
{
    content = SContent();
    for (int r = 0; r < kRootCount; ++r)
    {
        content.held[r] = StoreOf(static_cast<ERoot>(r)) == store;
        content.roots[r].name = kRootNames[r];
        content.roots[r].folded = Fold(kRootNames[r]);
    }
    bool headerSeen = false;
    SKey* current = nullptr;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!headerSeen)
        {
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            if (line != kHeader)
                return false;
            headerSeen = true;
            continue;
        }
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        CLineReader reader(line);
        std::string word;
        if (!reader.Word(word))
            return false;
        if (word == "key")
        {
            std::string name;
            if (!reader.Quoted(name))
                return false;
            int root = -1;
            for (int r = 0; r < kRootCount; ++r)
                if (content.held[r] && Fold(name) == content.roots[r].folded)
                    root = r;
            if (root < 0)
                return false;
            current = &content.roots[root];
            while (!reader.AtEnd())
            {
                if (!reader.Quoted(name) || !ValidKeyName(name))
                    return false;
                current = &current->AddChild(name);
            }
        }
        else if (word == "value")
        {
            SValue value;
            if (current == nullptr || !ParseValueLine(reader, value))
                return false;
            if (SValue* existing = current->FindValue(value.folded))
                *existing = std::move(value);
            else
                current->values.push_back(std::move(value));
        }
        else
            return false;
    }
    return headerSeen;
}

// ----------------------------------------------------------------------------------------------------------
// The files.

struct SIdentity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {0, 0};
    timespec changed = {0, 0};

    bool operator==(const SIdentity& other) const
    {
        if (exists != other.exists)
            return false;
        if (!exists)
            return true;
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

SIdentity IdentityOf(const struct stat& info)
{
    SIdentity identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    identity.changed = info.st_ctim;
    return identity;
}

// What was last read from or written to a store file.
struct SCache
{
    bool valid = false;
    std::string path;
    SIdentity identity;
    SContent content;
};

// Recursive: a batch holds it from its start to its end while its thread goes on calling the functions.
std::recursive_mutex& RegistryLock()
{
    static std::recursive_mutex lock;
    return lock;
}

SCache& CacheOf(EStore store)
{
    static SCache caches[kStoreCount];
    return caches[store];
}

enum ERead
{
    kReadGood,
    kReadMissing,
    kReadFailed
};

ERead ReadFile(const std::string& path, std::string& text, SIdentity& identity)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return errno == ENOENT ? kReadMissing : kReadFailed;
    struct stat info;
    if (::fstat(file, &info) != 0)
    {
        ::close(file);
        return kReadFailed;
    }
    identity = IdentityOf(info);
    const bool read = UPosixIo::ReadAll(file, text);
    ::close(file);
    return read ? kReadGood : kReadFailed;
}

// Moves a store that cannot be parsed out of the way under a name no other file has.
void SetAside(const std::string& path)
{
    char stamp[32];
    const time_t now = ::time(nullptr);
    struct tm parts;
    ::localtime_r(&now, &parts);
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &parts);
    const std::string base = path + ".broken-" + stamp;
    for (int n = 0; n < 10000; ++n)
    {
        const std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
        {
            std::fprintf(stderr,
                         "The registry store %s could not be read; it was kept as %s and an empty store "
                         "is used.\n",
                         path.c_str(), aside.c_str());
            return;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            break;
        // A file system without an exclusive rename: the lock held by the caller keeps this safe.
        struct stat info;
        if (::lstat(aside.c_str(), &info) == 0)
            continue;
        if (::rename(path.c_str(), aside.c_str()) == 0)
            return;
        break;
    }
    std::fprintf(stderr, "The registry store %s could not be read nor kept aside; an empty store is used.\n",
                 path.c_str());
}

// The exclusive lock between processes on a store; released by the destructor or by the process's end.
class StStoreLock
{
public:
    explicit StStoreLock(const std::string& storePath)
    {
        const std::string path = storePath + ".lock";
        mFile = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (mFile < 0)
        {
            mError = Win32ErrorFromErrno(errno);
            return;
        }
        while (::flock(mFile, LOCK_EX) != 0)
        {
            if (errno == EINTR)
                continue;
            mError = Win32ErrorFromErrno(errno);
            ::close(mFile);
            mFile = -1;
            return;
        }
    }
    ~StStoreLock()
    {
        if (mFile >= 0)
            ::close(mFile);
    }
    StStoreLock(const StStoreLock&) = delete;
    StStoreLock& operator=(const StStoreLock&) = delete;

    bool Held() const { return mFile >= 0; }
    DWORD Error() const { return mError; }

private:
    int mFile = -1;
    DWORD mError = ERROR_SUCCESS;
};

// The batch in progress (StRegistryBatch). Its thread holds the registry lock and the store's file lock
// from the batch's start to its end, so the cache is the store: changes are made there and saved once.
struct SBatch
{
    int depth = 0;
    EStore store = kUserStore;
    StStoreLock* fileLock = nullptr; // null: the lock could not be taken, and nothing is batched
    bool changed = false;
};

SBatch& Batch()
{
    static SBatch batch;
    return batch;
}

bool Batching(EStore store)
{
    const SBatch& batch = Batch();
    return batch.depth > 0 && batch.fileLock != nullptr && batch.store == store;
}

// Reads the store into the cache unless the cache already holds what the file holds. With the lock held a
// broken file is set aside at once; without it, the lock is taken first so that no writer is overtaken.
void Refresh(EStore store, bool locked)
{
    if (Batching(store))
        return;
    SCache& cache = CacheOf(store);
    const std::string path = StorePath(store);
    if (cache.valid && cache.path == path)
    {
        struct stat info;
        SIdentity now;
        if (::stat(path.c_str(), &info) == 0)
            now = IdentityOf(info);
        else if (errno != ENOENT)
            return; // Keep what was read last.
        if (now == cache.identity)
            return;
    }
    std::string text;
    SIdentity identity;
    const ERead read = ReadFile(path, text, identity);
    if (read == kReadFailed)
    {
        if (!cache.valid || cache.path != path)
        {
            cache.valid = true;
            cache.path = path;
            cache.identity = SIdentity();
            cache.content = NewContent(store);
        }
        return;
    }
    SContent content;
    if (read == kReadGood && !Parse(text, store, content))
    {
        if (!locked)
        {
            StStoreLock lock(path);
            if (lock.Held())
            {
                cache.valid = false;
                Refresh(store, true);
                return;
            }
        }
        else
            SetAside(path);
        cache.valid = true;
        cache.path = path;
        cache.identity = SIdentity();
        cache.content = NewContent(store);
        return;
    }
    cache.valid = true;
    cache.path = path;
    cache.identity = read == kReadGood ? identity : SIdentity();
    cache.content = read == kReadGood ? std::move(content) : NewContent(store);
}

// Writes the whole store beside the file, flushes it and renames it over the file. The caller holds the
// lock, so the one temporary name serves every process.
DWORD Save(EStore store, const SContent& content)
{
    const std::string path = StorePath(store);
    const std::string temporary = path + ".tmp";
    UPosixIo::SNewFile how;
    how.mode = 0600;
    const UPosixIo::SReplaced replaced = UPosixIo::ReplaceFile(path, temporary, Serialise(content), how);
    if (replaced.failed == UPosixIo::kReplaceWriting)
        return replaced.error == ENOSPC ? ERROR_DISK_FULL : ERROR_CANTWRITE;
    if (replaced.failed != UPosixIo::kReplaceDone)
        return Win32ErrorFromErrno(replaced.error);
    // The rename changes the file's status time, so its identity is taken after it; the caller holds the
    // lock, so the file is still this one.
    struct stat info;
    const bool known = ::stat(path.c_str(), &info) == 0;
    SCache& cache = CacheOf(store);
    cache.valid = known;
    cache.path = path;
    cache.identity = known ? IdentityOf(info) : SIdentity();
    if (&cache.content != &content)
        cache.content = content;
    return ERROR_SUCCESS;
}

// ----------------------------------------------------------------------------------------------------------
// Handles.

struct SOpenKey
{
    ERoot root = kCurrentUser;
    std::vector<std::string> path; // names below the root
    REGSAM access = 0;
};

std::set<SOpenKey*>& OpenKeys()
{
    static std::set<SOpenKey*> keys;
    return keys;
}

struct SResolved
{
    ERoot root = kCurrentUser;
    std::vector<std::string> path;
    REGSAM access = 0;
};

bool Resolve(HKEY key, SResolved& resolved)
{
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
    {
        resolved.root = key == HKEY_CLASSES_ROOT   ? kClassesRoot
                        : key == HKEY_CURRENT_USER ? kCurrentUser
                                                   : kLocalMachine;
        resolved.path.clear();
        resolved.access = KEY_ALL_ACCESS;
        return true;
    }
    SOpenKey* open = reinterpret_cast<SOpenKey*>(key);
    if (OpenKeys().count(open) == 0)
        return false;
    resolved.root = open->root;
    resolved.path = open->path;
    resolved.access = open->access;
    return true;
}

SKey* Find(SContent& content, ERoot root, const std::vector<std::string>& path)
{
    SKey* key = &content.roots[root];
    for (const std::string& name : path)
    {
        key = key->FindChild(Fold(name));
        if (key == nullptr)
            return nullptr;
    }
    return key;
}

// Splits "a\\b\\c" into its names; empty names (doubled or trailing separators) are skipped.
bool SplitSubKey(LPCSTR subKey, std::vector<std::string>& names)
{
    names.clear();
    if (subKey == nullptr)
        return true;
    std::string name;
    for (const char* p = subKey;; ++p)
    {
        if (*p == '\\' || *p == '\0')
        {
            if (!name.empty())
            {
                if (name.size() > REG_MAX_KEY_NAME)
                    return false;
                names.push_back(name);
            }
            name.clear();
            if (*p == '\0')
                break;
        }
        else
            name += *p;
    }
    return true;
}

HKEY NewHandle(ERoot root, std::vector<std::string> path, REGSAM access)
{
    SOpenKey* open = new SOpenKey;
    open->root = root;
    open->path = std::move(path);
    open->access = access;
    OpenKeys().insert(open);
    return reinterpret_cast<HKEY>(open);
}

// The stored names of a key path, so that handles keep the case the keys were made with.
std::vector<std::string> StoredNames(SContent& content, ERoot root, const std::vector<std::string>& path)
{
    std::vector<std::string> names;
    SKey* key = &content.roots[root];
    for (const std::string& name : path)
    {
        key = key ? key->FindChild(Fold(name)) : nullptr;
        names.push_back(key ? key->name : name);
    }
    return names;
}

template <typename TChange>
LSTATUS Change(ERoot root, TChange change)
{
    const EStore store = StoreOf(root);
    if (Batching(store))
    {
        // Every change fails before it touches the content, so the batch's content takes it in place.
        bool changed = false;
        const LSTATUS status = change(CacheOf(store).content, changed);
        Batch().changed = Batch().changed || changed;
        return status;
    }
    const std::string path = StorePath(store);
    if (!UUserFolders::MakeFolders(UUserFolders::GetUserFolder()))
        return ERROR_ACCESS_DENIED;
    StStoreLock lock(path);
    if (!lock.Held())
        return static_cast<LSTATUS>(lock.Error() != ERROR_SUCCESS ? lock.Error() : ERROR_CANTWRITE);
    Refresh(store, true);
    SContent content = CacheOf(store).content;
    bool changed = false;
    const LSTATUS status = change(content, changed);
    if (status != ERROR_SUCCESS || !changed)
        return status;
    return static_cast<LSTATUS>(Save(store, content));
}

SContent& Current(ERoot root)
{
    Refresh(StoreOf(root), false);
    return CacheOf(StoreOf(root)).content;
}

// A handle's key and a subkey named below it.
struct SSubKey
{
    SResolved base;
    std::vector<std::string> names; // the subkey's own names
    std::vector<std::string> path;  // the base's path and then the subkey's names
};

LSTATUS ResolveSubKey(HKEY key, LPCSTR subKey, SSubKey& target)
{
    if (!Resolve(key, target.base))
        return ERROR_INVALID_HANDLE;
    if (!SplitSubKey(subKey, target.names))
        return ERROR_INVALID_PARAMETER;
    target.path = target.base.path;
    target.path.insert(target.path.end(), target.names.begin(), target.names.end());
    return ERROR_SUCCESS;
}

// Resolves a handle that must have been opened with the access needed.
LSTATUS ResolveFor(HKEY key, REGSAM needed, SResolved& at)
{
    if (!Resolve(key, at))
        return ERROR_INVALID_HANDLE;
    if ((at.access & needed) == 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// The key of a handle opened with the access needed, as the store holds it now.
LSTATUS FindFor(HKEY key, REGSAM needed, SKey*& found)
{
    found = nullptr;
    SResolved at;
    const LSTATUS status = ResolveFor(key, needed, at);
    if (status != ERROR_SUCCESS)
        return status;
    found = Find(Current(at.root), at.root, at.path);
    return found != nullptr ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Copies a value's type and data out; a data buffer that is too small gets nothing, and the size needed.
LSTATUS CopyValue(const SValue& value, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    if (type != nullptr)
        *type = value.type;
    const DWORD size = static_cast<DWORD>(value.data.size());
    if (data != nullptr)
    {
        if (*dataSize < size)
        {
            *dataSize = size;
            return ERROR_MORE_DATA;
        }
        if (size > 0)
            std::memcpy(data, value.data.data(), size);
    }
    if (dataSize != nullptr)
        *dataSize = size;
    return ERROR_SUCCESS;
}
} // namespace

// --------------------------------------------------------------------------------------------------------------

extern "C" LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    SSubKey named;
    const LSTATUS status = ResolveSubKey(key, subKey, named);
    if (status != ERROR_SUCCESS)
        return status;
    const SResolved& base = named.base;
    SContent& content = Current(base.root);
    if (Find(content, base.root, base.path) == nullptr)
        return ERROR_KEY_DELETED;
    if (Find(content, base.root, named.path) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(base.root, StoredNames(content, base.root, named.path), access);
    return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                                          const void*, PHKEY result, LPDWORD disposition)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    SSubKey named;
    const LSTATUS resolved = ResolveSubKey(key, subKey, named);
    if (resolved != ERROR_SUCCESS)
        return resolved;
    const SResolved& base = named.base;
    const std::vector<std::string>& names = named.names;
    const std::vector<std::string>& path = named.path;
    {
        SContent& content = Current(base.root);
        if (Find(content, base.root, base.path) == nullptr)
            return ERROR_KEY_DELETED;
        if (Find(content, base.root, path) != nullptr)
        {
            if (disposition != nullptr)
                *disposition = REG_OPENED_EXISTING_KEY;
            *result = NewHandle(base.root, StoredNames(content, base.root, path), access);
            return ERROR_SUCCESS;
        }
    }
    if ((base.access & KEY_CREATE_SUB_KEY) == 0)
        return ERROR_ACCESS_DENIED;
    DWORD made = REG_OPENED_EXISTING_KEY;
    const LSTATUS status = Change(base.root,
                                  [&](SContent& content, bool& changed) -> LSTATUS
                                  {
                                      SKey* at = Find(content, base.root, base.path);
                                      if (at == nullptr)
                                          return ERROR_KEY_DELETED;
                                      for (const std::string& name : names)
                                      {
                                          SKey* next = at->FindChild(Fold(name));
                                          if (next == nullptr)
                                          {
                                              next = &at->AddChild(name);
                                              changed = true;
                                              made = REG_CREATED_NEW_KEY;
                                          }
                                          at = next;
                                      }
                                      return ERROR_SUCCESS;
                                  });
    if (status != ERROR_SUCCESS)
        return status;
    if (disposition != nullptr)
        *disposition = made;
    *result = NewHandle(base.root, StoredNames(CacheOf(StoreOf(base.root)).content, base.root, path), access);
    return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                                           LPDWORD dataSize)
{
    if (data != nullptr && dataSize == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    SKey* found = nullptr;
    const LSTATUS status = FindFor(key, KEY_QUERY_VALUE, found);
    if (status != ERROR_SUCCESS)
        return status;
    SValue* value = found->FindValue(Fold(valueName != nullptr ? valueName : ""));
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    return CopyValue(*value, type, data, dataSize);
}

extern "C" LSTATUS WINAPI RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                                         DWORD dataSize)
{
    if (data == nullptr && dataSize != 0)
        return ERROR_INVALID_PARAMETER;
    const std::string name = valueName != nullptr ? valueName : "";
    if (name.size() > REG_MAX_VALUE_NAME)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    SResolved at;
    const LSTATUS status = ResolveFor(key, KEY_SET_VALUE, at);
    if (status != ERROR_SUCCESS)
        return status;
    std::vector<BYTE> bytes(data, data + dataSize);
    return Change(at.root,
                  [&](SContent& content, bool& changed) -> LSTATUS
                  {
                      SKey* found = Find(content, at.root, at.path);
                      if (found == nullptr)
                          return ERROR_KEY_DELETED;
                      const std::string folded = Fold(name);
                      if (SValue* value = found->FindValue(folded))
                      {
                          if (value->type == type && value->data == bytes)
                              return ERROR_SUCCESS;
                          value->type = type;
                          value->data = bytes;
                      }
                      else
                      {
                          SValue added;
                          added.name = name;
                          added.folded = folded;
                          added.type = type;
                          added.data = bytes;
                          found->values.push_back(std::move(added));
                      }
                      changed = true;
                      return ERROR_SUCCESS;
                  });
}

extern "C" LSTATUS WINAPI RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    SResolved at;
    const LSTATUS status = ResolveFor(key, KEY_SET_VALUE, at);
    if (status != ERROR_SUCCESS)
        return status;
    const std::string folded = Fold(valueName != nullptr ? valueName : "");
    return Change(at.root,
                  [&](SContent& content, bool& changed) -> LSTATUS
                  {
                      SKey* found = Find(content, at.root, at.path);
                      if (found == nullptr)
                          return ERROR_KEY_DELETED;
                      for (auto it = found->values.begin(); it != found->values.end(); ++it)
                          if (it->folded == folded)
                          {
                              found->values.erase(it);
                              changed = true;
                              return ERROR_SUCCESS;
                          }
                      return ERROR_FILE_NOT_FOUND;
                  });
}

extern "C" LSTATUS WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    if (subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    SSubKey named;
    const LSTATUS status = ResolveSubKey(key, subKey, named);
    if (status != ERROR_SUCCESS)
        return status;
    const SResolved& at = named.base;
    const std::vector<std::string>& path = named.path;
    if (path.empty())
        return ERROR_ACCESS_DENIED; // a root
    return Change(at.root,
                  [&](SContent& content, bool& changed) -> LSTATUS
                  {
                      if (Find(content, at.root, at.path) == nullptr)
                          return ERROR_KEY_DELETED;
                      SKey* target = Find(content, at.root, path);
                      if (target == nullptr)
                          return ERROR_FILE_NOT_FOUND;
                      if (!target->children.empty())
                          return ERROR_ACCESS_DENIED;
                      const std::vector<std::string> parentPath(path.begin(), path.end() - 1);
                      Find(content, at.root, parentPath)->RemoveChild(target->folded);
                      changed = true;
                      return ERROR_SUCCESS;
                  });
}

extern "C" LSTATUS WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD,
                                        LPSTR keyClass, LPDWORD classSize, LPFILETIME lastWriteTime)
{
    if (name == nullptr || nameSize == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    SKey* found = nullptr;
    const LSTATUS status = FindFor(key, KEY_ENUMERATE_SUB_KEYS, found);
    if (status != ERROR_SUCCESS)
        return status;
    if (index >= found->children.size())
        return ERROR_NO_MORE_ITEMS;
    const std::string& childName = found->children[index].name;
    if (childName.size() + 1 > *nameSize)
        return ERROR_MORE_DATA;
    std::memcpy(name, childName.c_str(), childName.size() + 1);
    *nameSize = static_cast<DWORD>(childName.size());
    if (keyClass != nullptr && classSize != nullptr && *classSize > 0)
        keyClass[0] = '\0';
    if (classSize != nullptr)
        *classSize = 0;
    if (lastWriteTime != nullptr)
        *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize,
                                        LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    if (valueName == nullptr || valueNameSize == nullptr || (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    SKey* found = nullptr;
    const LSTATUS status = FindFor(key, KEY_QUERY_VALUE, found);
    if (status != ERROR_SUCCESS)
        return status;
    if (index >= found->values.size())
        return ERROR_NO_MORE_ITEMS;
    const SValue& value = found->values[index];
    if (value.name.size() + 1 > *valueNameSize)
        return ERROR_MORE_DATA;
    std::memcpy(valueName, value.name.c_str(), value.name.size() + 1);
    *valueNameSize = static_cast<DWORD>(value.name.size());
    return CopyValue(value, type, data, dataSize);
}

extern "C" LSTATUS WINAPI RegCloseKey(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    SOpenKey* open = reinterpret_cast<SOpenKey*>(key);
    if (OpenKeys().erase(open) == 0)
        return ERROR_INVALID_HANDLE;
    delete open;
    return ERROR_SUCCESS;
}

// --------------------------------------------------------------------------------------------------------------
// Batches.

StRegistryBatch::StRegistryBatch(HKEY key)
{
    RegistryLock().lock();
    SBatch& batch = Batch();
    if (batch.depth++ > 0)
        return; // inside the outer batch
    SResolved at;
    if (!Resolve(key, at))
        return;
    batch.store = StoreOf(at.root);
    batch.changed = false;
    const std::string path = StorePath(batch.store);
    if (!UUserFolders::MakeFolders(UUserFolders::GetUserFolder()))
        return;
    auto* lock = new StStoreLock(path);
    if (!lock->Held())
    {
        delete lock;
        return;
    }
    Refresh(batch.store, true);
    batch.fileLock = lock;
}

StRegistryBatch::~StRegistryBatch()
{
    End();
}

LSTATUS StRegistryBatch::End()
{
    if (mEnded)
        return mStatus;
    mEnded = true;
    SBatch& batch = Batch();
    if (--batch.depth == 0 && batch.fileLock != nullptr)
    {
        if (batch.changed)
        {
            mStatus = static_cast<LSTATUS>(Save(batch.store, CacheOf(batch.store).content));
            // The file keeps what it held before the batch; the next access reads it again.
            if (mStatus != ERROR_SUCCESS)
                CacheOf(batch.store).valid = false;
        }
        delete batch.fileLock;
        batch.fileLock = nullptr;
        batch.changed = false;
    }
    RegistryLock().unlock();
    return mStatus;
}
