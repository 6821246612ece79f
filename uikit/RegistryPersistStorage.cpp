#include "uikit/RegistryPersistStorage.h"

#include "uikit/IniProfile.h"
#include "uikit/Registry.h"

#include "win32/NumberText.h"
#include "win32/Profile.h"
#include "win32/Registry.h"

#include <cstring>
#include <string>

namespace
{
const char kHasData[] = "Has Data";

// A missing value reads as the default it is asked with. Asked with one default, a value that equals it is
// asked again with another, which a missing value gives back instead.
const ULONG kProbe = 0x7FFFFFF1;
const char kProbeText[] = "\x01?";
const char kOtherProbeText[] = "\x02?";

const char kHex[] = "0123456789abcdef";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// An ini file keeps a value on one line, trims the blanks around it and takes one pair of quotes off it.
// A text it would not give back as it is goes in quotes; one with a line break is escaped as well ("\n",
// "\r" and "\\"), which makes it longer than the length key stored before it: that tells a reader.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string IniForm(const char* text)
{
    const std::string plain(text);
    const bool breaks = plain.find_first_of("\r\n") != std::string::npos;
    const bool quoted =
        plain.size() >= 2 && (plain[0] == '"' || plain[0] == '\'') && plain.back() == plain[0];
    if (!breaks && !quoted && (plain.empty() || (!IsBlank(plain.front()) && !IsBlank(plain.back()))))
        return plain;
    std::string form = "\"";
    for (const char c : plain)
    {
        if (breaks && c == '\\')
            form += "\\\\";
        else if (c == '\n')
            form += "\\n";
        else if (c == '\r')
            form += "\\r";
        else
            form += c;
    }
    return form + "\"";
}

// The text of an escaped ini value of length characters; any other value as it is.
CString FromIniForm(const CString& stored, ULONG length)
{
    if (static_cast<ULONG>(stored.GetLength()) <= length)
        return stored;
    std::string text;
    const char* c = stored;
    for (; *c != '\0'; ++c)
    {
        if (*c != '\\')
        {
            text += *c;
            continue;
        }
        ++c;
        if (*c == 'n')
            text += '\n';
        else if (*c == 'r')
            text += '\r';
        else if (*c == '\\')
            text += '\\';
        else
            return stored;
    }
    return text.size() == length ? CString(text.c_str()) : stored;
}
} // namespace

CRegistryPersistStorage::CRegistryPersistStorage(const char* section, const char* iniFile) : mSection(section)
{
    if (iniFile != nullptr)
    {
        mIniProfile = new CIniProfile;
        mIniProfile->SetIniFile(iniFile);
    }
    Begin();
}

CRegistryPersistStorage::CRegistryPersistStorage(const CRegistryPersistStorage& other)
    : CPersistStorage(other), mSection(other.mSection), mCounter(other.mCounter), mGivenUp(other.mGivenUp)
{
    if (other.mIniProfile != nullptr)
        mIniProfile = new CIniProfile(*other.mIniProfile);
    Begin();
}

CRegistryPersistStorage& CRegistryPersistStorage::operator=(const CRegistryPersistStorage& other)
{
    if (this == &other)
        return *this;
    CPersistStorage::operator=(other);
    // The batches end before the profile they name goes.
    mRegistryBatch.reset();
    mProfileBatch.reset();
    delete mIniProfile;
    mIniProfile = other.mIniProfile != nullptr ? new CIniProfile(*other.mIniProfile) : nullptr;
    mSection = other.mSection;
    mCounter = other.mCounter;
    mGivenUp = other.mGivenUp;
    Begin();
    return *this;
}

CRegistryPersistStorage::~CRegistryPersistStorage()
{
    if (mCounter != 0)
        Value(kHasData).SetValue(1);
    // Every change of this storage is written here, at once.
    mRegistryBatch.reset();
    mProfileBatch.reset();
    delete mIniProfile;
}

void CRegistryPersistStorage::Begin()
{
    if (mIniProfile != nullptr)
        mProfileBatch = std::make_unique<StProfileBatch>(mIniProfile->GetInitFile());
    else
        mRegistryBatch = std::make_unique<StRegistryBatch>(HKEY_CURRENT_USER);
}

CRegistry CRegistryPersistStorage::Value(const char* key) const
{
    return CRegistry(mSection, key, mIniProfile);
}

CString CRegistryPersistStorage::GetKey() const
{
    return UNumberText::FromLong(static_cast<LONG>(mCounter)).c_str();
}

bool CRegistryPersistStorage::HasData()
{
    return Value(kHasData).GetValue(0) != 0;
}

void CRegistryPersistStorage::SaveValue(ULONG value)
{
    Value(GetKey()).SetValue(value);
    ++mCounter;
}

void CRegistryPersistStorage::SaveString(const char* text)
{
    Value(GetKey()).SetTextValue(text != nullptr ? text : "");
    ++mCounter;
}

bool CRegistryPersistStorage::ReadNumber(ULONG& value)
{
    CRegistry registry = Value(GetKey());
    ++mCounter;
    value = 0;
    if (mGivenUp)
        return false;
    ULONG read = registry.GetValue(kProbe);
    if (read == kProbe && registry.GetValue(kProbe + 1) == kProbe + 1)
    {
        AbandonLoad();
        return false;
    }
    value = read;
    return true;
}

bool CRegistryPersistStorage::ReadText(CString& text)
{
    CRegistry registry = Value(GetKey());
    ++mCounter;
    text.Empty();
    if (mGivenUp)
        return false;
    CString read = registry.GetTextValue(kProbeText);
    if (read == kProbeText && registry.GetTextValue(kOtherProbeText) == kOtherProbeText)
    {
        AbandonLoad();
        return false;
    }
    text = read;
    return true;
}

ULONG CRegistryPersistStorage::LoadValue()
{
    ULONG value = 0;
    ReadNumber(value);
    return value;
}

CString CRegistryPersistStorage::LoadStringA()
{
    CString text;
    ReadText(text);
    return text;
}

void CRegistryPersistStorage::Save(const char* text)
{
    const char* plain = text != nullptr ? text : "";
    SaveValue(static_cast<ULONG>(std::strlen(plain)));
    SaveString(mIniProfile != nullptr ? IniForm(plain).c_str() : plain);
}

void CRegistryPersistStorage::Save(float v)
{
    Save(static_cast<double>(v));
}

void CRegistryPersistStorage::Save(double v)
{
    SaveString(UNumberText::FromDouble(v).c_str());
}

void CRegistryPersistStorage::Save(LONG v)
{
    SaveValue(static_cast<ULONG>(v));
}

void CRegistryPersistStorage::Save(ULONG v)
{
    SaveValue(v);
}

void CRegistryPersistStorage::Save(SHORT v)
{
    SaveValue(static_cast<ULONG>(static_cast<LONG>(v)));
}

void CRegistryPersistStorage::Save(USHORT v)
{
    SaveValue(v);
}

void CRegistryPersistStorage::Save(bool v)
{
    SaveValue(v ? 1 : 0);
}

void CRegistryPersistStorage::Save(char v)
{
    SaveValue(static_cast<ULONG>(static_cast<LONG>(static_cast<signed char>(v))));
}

void CRegistryPersistStorage::Save(unsigned char v)
{
    SaveValue(v);
}

void CRegistryPersistStorage::Save(const unsigned char*, ULONG) {}

// A block is its size and then its bytes as hex text, so that it reads back whole.
void CRegistryPersistStorage::Save(const CHandle& handle)
{
    const ULONG size = handle.GetSize();
    std::string text;
    text.reserve(size * 2);
    const unsigned char* bytes = handle.GetBuffer();
    for (ULONG i = 0; i < size; ++i)
    {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    SaveValue(size);
    SaveString(text.c_str());
}

void CRegistryPersistStorage::Load(CHandle& handle)
{
    ULONG size = 0;
    CString text;
    const bool read = ReadNumber(size) && ReadText(text);
    if (!read || size > 0x3FFFFFFF || static_cast<ULONG>(text.GetLength()) != size * 2)
    {
        if (read)
            AbandonLoad();
        handle.Allocate(0, true);
        return;
    }
    handle.Allocate(size, true);
    unsigned char* bytes = handle.GetBuffer();
    for (ULONG i = 0; i < size; ++i)
    {
        const int high = HexDigit(text[static_cast<int>(2 * i)]);
        const int low = HexDigit(text[static_cast<int>(2 * i + 1)]);
        if (high < 0 || low < 0)
        {
            AbandonLoad();
            handle.Allocate(0, true);
            return;
        }
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
}

void CRegistryPersistStorage::ResetLoad(bool force)
{
    if (!force)
        return;
    mCounter = 0;
    mGivenUp = false;
    CPersistStorage::ResetLoad(true);
}

void CRegistryPersistStorage::AbandonLoad()
{
    mGivenUp = true;
    // The base keeps the flag behind IsLoadComplete.
    CPersistStorage::AbandonLoad();
}

void CRegistryPersistStorage::Load(LONG* v)
{
    ULONG value = 0;
    ReadNumber(value);
    if (v != nullptr)
        *v = static_cast<LONG>(value);
}

void CRegistryPersistStorage::LoadText(char* text, ULONG size)
{
    ULONG length = 0;
    ReadNumber(length);
    CString stored;
    ReadText(stored);
    if (mIniProfile != nullptr)
        stored = FromIniForm(stored, length);
    if (text == nullptr || size == 0)
        return;
    ULONG count = static_cast<ULONG>(stored.GetLength());
    if (count > length)
        count = length;
    if (count > size - 1)
        count = size - 1;
    std::memcpy(text, static_cast<LPCTSTR>(stored), count);
    text[count] = '\0';
}

void CRegistryPersistStorage::Load(float& v)
{
    double value = 0;
    Load(value);
    v = static_cast<float>(value);
}

void CRegistryPersistStorage::Load(double& v)
{
    CString text;
    ReadText(text);
    v = text.IsEmpty() ? 0.0 : UNumberText::Atof(text);
}

void CRegistryPersistStorage::Load(LONG& v)
{
    v = static_cast<LONG>(LoadValue());
}

void CRegistryPersistStorage::Load(ULONG& v)
{
    v = LoadValue();
}

void CRegistryPersistStorage::Load(SHORT& v)
{
    v = static_cast<SHORT>(LoadValue() & 0xFFFF);
}

void CRegistryPersistStorage::Load(USHORT& v)
{
    v = static_cast<USHORT>(LoadValue() & 0xFFFF);
}

void CRegistryPersistStorage::Load(bool& v)
{
    v = LoadValue() != 0;
}

void CRegistryPersistStorage::Load(char& v)
{
    v = static_cast<char>(LoadValue() & 0xFF);
}

void CRegistryPersistStorage::Load(unsigned char& v)
{
    v = static_cast<unsigned char>(LoadValue() & 0xFF);
}

void CRegistryPersistStorage::Load(unsigned char* buffer, ULONG len)
{
    CString text;
    ReadText(text);
    // A text's characters, read for the length read before them.
    if (mIniProfile != nullptr)
        text = FromIniForm(text, len);
    if (buffer == nullptr || len == 0)
        return;
    ULONG count = static_cast<ULONG>(text.GetLength());
    if (count > len)
        count = len;
    std::memcpy(buffer, static_cast<LPCTSTR>(text), count);
    if (count < len)
        buffer[count] = 0;
}

unsigned char* CRegistryPersistStorage::GetData(ULONG&)
{
    return nullptr;
}

void CRegistryPersistStorage::SetData(const unsigned char*, ULONG) {}
