#pragma once

// A persistence stream kept as numbered values of one section, in the registry or in an ini file: each
// saved or loaded value takes the key named by a counter in decimal ("0", "1", ...) and advances it. Numbers
// are numbers (REG_DWORD, or decimal text in an ini file), floating values "%f" text in the C locale, and a
// text takes two keys: its length without the terminator, then the text (in an ini file, one that the file
// would not give back as it is, with blanks at its ends, quotes around it or a line break, goes in quotes,
// its line breaks escaped). The section also holds "Has Data" = 1 once a storage that saved or loaded
// anything has been destroyed.
//
// One storage serves one save or one load: from its construction to its destruction every change to the
// registry store (or to the ini file) waits in memory, and its destruction writes all of them at once, so
// that an interrupted save leaves the settings as they were.
//
// A load that meets a key that is missing (a file cut short, a damaged section) gives up: that read and
// every later one deliver zeros and empty texts, and IsLoadComplete is false.

#include "uikit/Export.h"

#include "corekit/PersistStorage.h"
#include "ui/afx/String.h"
#include "win32/Types.h"

#include <memory>

class CIniProfile;
class CRegistry;
class StProfileBatch;
class StRegistryBatch;

class UIKIT_API CRegistryPersistStorage : public CPersistStorage
{
public:
    // iniFile null: the registry, under the application's key (current user).
    CRegistryPersistStorage(const char* section, const char* iniFile);
    // A copy has a profile of its own and joins the same pending changes.
    CRegistryPersistStorage(const CRegistryPersistStorage& other);
    CRegistryPersistStorage& operator=(const CRegistryPersistStorage& other);
    ~CRegistryPersistStorage() override;

    void Save(const CHandle& handle) override;
    void Save(const char* text) override;
    void Save(float v) override;
    void Save(double v) override;
    void Save(LONG v) override;
    void Save(ULONG v) override;
    void Save(SHORT v) override;
    void Save(USHORT v) override;
    void Save(bool v) override;
    void Save(char v) override;
    void Save(unsigned char v) override;
    // A raw block stores nothing.
    void Save(const unsigned char* data, ULONG len) override;

    // force: back to key "0".
    void ResetLoad(bool force) override;

    void Load(CHandle& handle) override;
    void Load(LONG* v) override;
    // The length key, then the text key: at most the stored length of characters, cut to size.
    void LoadText(char* text, ULONG size) override;
    void Load(float& v) override;
    void Load(double& v) override;
    void Load(LONG& v) override;
    void Load(ULONG& v) override;
    void Load(SHORT& v) override;
    void Load(USHORT& v) override;
    void Load(bool& v) override;
    void Load(char& v) override;
    void Load(unsigned char& v) override;
    // The next key's text: at most len bytes, the terminator only when it fits.
    void Load(unsigned char* buffer, ULONG len) override;

    // Not kept here: null, and size is not set; SetData does nothing.
    unsigned char* GetData(ULONG& size) override;
    void SetData(const unsigned char* data, ULONG len) override;

    void AbandonLoad() override;

    // "Has Data" of the section is not 0.
    bool HasData();
    // The counter as "%d" text.
    CString GetKey() const;

    void SaveValue(ULONG value);
    void SaveString(const char* text);
    // 0 and "" when the key is missing (and the load is then given up).
    ULONG LoadValue();
    CString LoadStringA();

private:
    CRegistry Value(const char* key) const;
    // The current key through the registry, advancing the counter. False when it is missing or the load was
    // given up already.
    bool ReadNumber(ULONG& value);
    bool ReadText(CString& text);
    void Begin();

    CIniProfile* mIniProfile = nullptr;
    CString mSection;
    ULONG mCounter = 0;
    bool mGivenUp = false;
    std::unique_ptr<StRegistryBatch> mRegistryBatch;
    std::unique_ptr<StProfileBatch> mProfileBatch;
};
