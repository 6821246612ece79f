// Saving the main program's document (a new CConvertVideo) through the registry storage and through the
// ini storage, each against the floor of one atomic write of the same bytes (temporary file, flush to the
// disk, rename) in the same folder. The registry is measured on a small store and on one of 400 KB.
// After Google Benchmark's own output, one line per row gives the ratio of the two real times per save.

#include "RatioReporter.h"

#include "mediamodel/ConvertVideo.h"

#include "uikit/DirectoryUtils.h"
#include "uikit/PersistStorage.h"
#include "uikit/RegistryPersistStorage.h"
#include "win32/Registry.h"
#include "win32/UserFolders.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
struct SRow
{
    const char* row;  // as printed in the ratio lines
    const char* name; // benchmark name
    bool ini;
    size_t otherBytes; // values of other programs in the store beside the document
};

const SRow kRows[] = {
    {"registry storage, small store", "registry_small_store", false, 0},
    {"registry storage, 400 KB store", "registry_400KB_store", false, 400 << 10},
    {"ini storage", "ini", true, 0},
};

std::string gHome;

std::string Text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh registry store (and settings file) holding the row's other values.
void Prepare(const SRow& row)
{
    fs::remove_all(gHome);
    fs::create_directories(gHome);
    if (row.otherBytes == 0)
        return;
    StRegistryBatch batch(HKEY_CURRENT_USER);
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Other\\Program", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    const std::string value(1000, 'v');
    for (size_t i = 0; i * value.size() < row.otherBytes; ++i)
        RegSetValueExA(key, ("Value " + std::to_string(i)).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

// Each save is of a new document: its object ids differ from the stored ones, so every save writes.
void Save(const SRow& row)
{
    CConvertVideo job;
    if (row.ini)
    {
        UPersistStorage::DefaultSave(job, "Feldana.ini");
        return;
    }
    CRegistryPersistStorage storage("Settings", nullptr);
    job.Save(storage);
}

// The file the row's save writes.
std::string SavedFile(const SRow& row)
{
    if (row.ini)
        return UUserFolders::GetRedirectPath(UDirectoryUtils::GetAppDirectory() + "Feldana.ini");
    return gHome + "/user.reg";
}

void BenchmarkOurs(benchmark::State& state, const SRow* row)
{
    Prepare(*row);
    Save(*row);
    for (auto _ : state)
        Save(*row);
}

// One atomic write of the bytes the save leaves.
void BenchmarkFloor(benchmark::State& state, const SRow* row)
{
    Prepare(*row);
    Save(*row);
    const std::string text = Text(SavedFile(*row));
    const std::string path = gHome + "/floor";
    const std::string temporary = path + ".tmp";
    for (auto _ : state)
    {
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0 || ::write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(file) != 0)
        {
            state.SkipWithError("the floor's write failed");
            break;
        }
        ::close(file);
        ::rename(temporary.c_str(), path.c_str());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
} // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/settings-save-benchmark-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return 1;
    gHome = pattern;
    ::setenv("OSTREL_HOME", gHome.c_str(), 1);

    CRatioProgram program;
    for (const SRow& row : kRows)
        program.AddPair(row.row, row.name, "floor", BenchmarkOurs, BenchmarkFloor, &row,
                        benchmark::kMillisecond);
    const int result = program.Run(argc, argv);
    fs::remove_all(gHome);
    return result;
}
