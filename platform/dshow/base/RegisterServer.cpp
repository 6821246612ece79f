#include "dshow/base/FactoryTemplate.h"

#include "com/ComError.h"
#include "com/Guid.h"
#include "dshow/base/WideText.h"
#include "dshow/Guids.h"
#include "win32/Module.h"
#include "win32/Registry.h"

#include <string>

// Weak here: a program that links the base classes without being a module (a test) may have the linker
// take this file's object for a library symbol it also defines, and has no table; only modules call in.
extern CFactoryTemplate g_Templates[] __attribute__((weak));
extern int g_cTemplates __attribute__((weak));

namespace
{

using dshowbase::Narrow;

std::string ClassKey(REFCLSID clsid)
{
    return "CLSID\\" + com::GuidToText(clsid);
}

// The module's own file, found from an address inside it.
std::string ModulePath()
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&ModulePath), &module))
        return std::string();
    char path[4096];
    DWORD length = GetModuleFileNameA(module, path, sizeof(path));
    return length ? std::string(path, length) : std::string();
}

// Writes values under a key it makes; false when the store refuses.
class CKeyWriter
{
public:
    explicit CKeyWriter(const std::string& path)
    {
        mOk = RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &mKey,
                              nullptr) == ERROR_SUCCESS;
    }
    ~CKeyWriter()
    {
        if (mKey)
            RegCloseKey(mKey);
    }
    CKeyWriter(const CKeyWriter&) = delete;
    CKeyWriter& operator=(const CKeyWriter&) = delete;

    CKeyWriter& Text(const char* name, const std::string& value)
    {
        mOk = mOk && RegSetValueExA(mKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    DWORD(value.size() + 1)) == ERROR_SUCCESS;
        return *this;
    }
    CKeyWriter& Number(const char* name, DWORD value)
    {
        mOk = mOk && RegSetValueExA(mKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                    sizeof(value)) == ERROR_SUCCESS;
        return *this;
    }
    bool Ok() const { return mOk; }

private:
    HKEY mKey = nullptr;
    bool mOk = false;
};

// Deletes a key and everything under it; a key that is not there is no failure.
bool DeleteTree(HKEY parent, const std::string& path)
{
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExA(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (status == ERROR_FILE_NOT_FOUND)
        return true;
    if (status != ERROR_SUCCESS)
        return false;
    for (;;)
    {
        char name[REG_MAX_KEY_NAME + 1];
        DWORD size = sizeof(name);
        if (RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (!DeleteTree(key, name))
        {
            RegCloseKey(key);
            return false;
        }
    }
    RegCloseKey(key);
    status = RegDeleteKeyA(parent, path.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool RegisterFilterData(const AMOVIESETUP_FILTER& filter)
{
    std::string key = ClassKey(*filter.clsID);
    // The pins of an earlier registration go first: they may have changed.
    if (!DeleteTree(HKEY_CLASSES_ROOT, key + "\\Pins") ||
        !CKeyWriter(key).Number("Merit", filter.dwMerit).Ok())
        return false;
    for (UINT p = 0; p < filter.nPins; ++p)
    {
        const AMOVIESETUP_PIN& pin = filter.lpPin[p];
        std::string pinKey = key + "\\Pins\\" + Narrow(pin.strName);
        CKeyWriter writer(pinKey);
        writer.Number("Direction", pin.bOutput ? PINDIR_OUTPUT : PINDIR_INPUT)
            .Number("IsRendered", pin.bRendered ? 1 : 0)
            .Number("AllowedZero", pin.bZero ? 1 : 0)
            .Number("AllowedMany", pin.bMany ? 1 : 0)
            .Text("ConnectsToFilter",
                  pin.clsConnectsToFilter ? com::GuidToText(*pin.clsConnectsToFilter) : "")
            .Text("ConnectsToPin", pin.strConnectsToPin ? Narrow(pin.strConnectsToPin) : "");
        if (!writer.Ok())
            return false;
        for (UINT t = 0; t < pin.nMediaTypes; ++t)
        {
            const AMOVIESETUP_MEDIATYPE& type = pin.lpMediaType[t];
            std::string typeKey = pinKey + "\\Types\\" +
                                  com::GuidToText(type.clsMajorType ? *type.clsMajorType : GUID_NULL) + "\\" +
                                  com::GuidToText(type.clsMinorType ? *type.clsMinorType : GUID_NULL);
            if (!CKeyWriter(typeKey).Ok())
                return false;
        }
    }
    std::string instance =
        ClassKey(CLSID_LegacyAmFilterCategory) + "\\Instance\\" + com::GuidToText(*filter.clsID);
    return CKeyWriter(instance)
        .Text("FriendlyName", Narrow(filter.strName))
        .Text("CLSID", com::GuidToText(*filter.clsID))
        .Number("Merit", filter.dwMerit)
        .Ok();
}

} // namespace

EXTERN_C HRESULT STDAPICALLTYPE AMovieDllRegisterServer2(BOOL registering)
{
    std::string module = ModulePath();
    if (module.empty())
        return E_FAIL;
    for (int i = 0; i < g_cTemplates; ++i)
    {
        const CFactoryTemplate& entry = g_Templates[i];
        std::string key = ClassKey(*entry.m_ClsID);
        if (!registering)
        {
            // Only what names this module goes: another module may have taken the class since.
            bool ours = true;
            HKEY server = nullptr;
            if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (key + "\\InprocServer32").c_str(), 0, KEY_QUERY_VALUE,
                              &server) == ERROR_SUCCESS)
            {
                char path[4096];
                DWORD size = sizeof(path) - 1;
                if (RegQueryValueExA(server, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(path),
                                     &size) == ERROR_SUCCESS)
                {
                    path[size] = 0;
                    ours = module == path;
                }
                RegCloseKey(server);
            }
            if (!ours)
                continue;
            std::string instance =
                ClassKey(CLSID_LegacyAmFilterCategory) + "\\Instance\\" + com::GuidToText(*entry.m_ClsID);
            if (!DeleteTree(HKEY_CLASSES_ROOT, key) || !DeleteTree(HKEY_CLASSES_ROOT, instance))
                return SELFREG_E_CLASS;
            continue;
        }
        bool written =
            CKeyWriter(key).Text(nullptr, Narrow(entry.m_Name)).Ok() &&
            CKeyWriter(key + "\\InprocServer32").Text(nullptr, module).Text("ThreadingModel", "Both").Ok();
        if (written && entry.m_pAMovieSetup_Filter)
            written = RegisterFilterData(*entry.m_pAMovieSetup_Filter);
        if (!written)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}
