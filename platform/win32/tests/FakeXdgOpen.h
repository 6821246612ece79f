#pragma once

// For tests of what is opened through the shell: puts a recording `xdg-open` first on PATH for the life
// of the object. Each run of it appends one record: its working folder, then each argument.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class CFakeXdgOpen
{
public:
    struct SRun
    {
        std::string folder;
        std::vector<std::string> arguments;
    };

    CFakeXdgOpen()
    {
        char pattern[] = "/tmp/fake-xdg-open.XXXXXX";
        if (!mkdtemp(pattern))
            return;
        mFolder = pattern;
        mLog = mFolder + "/log";
        std::filesystem::create_directory(mFolder + "/bin");
        std::string script = mFolder + "/bin/xdg-open";
        // One write per run: the working folder, a NUL, each argument followed by a NUL, then a newline.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\0' \"$(pwd)\" \"$@\" | { cat; echo; } >> '" << mLog
                              << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        mOldPath = path ? path : "";
        setenv("PATH", (mFolder + "/bin:" + mOldPath).c_str(), 1);
    }
    ~CFakeXdgOpen()
    {
        setenv("PATH", mOldPath.c_str(), 1);
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }
    CFakeXdgOpen(const CFakeXdgOpen&) = delete;
    CFakeXdgOpen& operator=(const CFakeXdgOpen&) = delete;

    const std::string& Folder() const { return mFolder; }

    // The runs so far.
    std::vector<SRun> Runs() const
    {
        std::ifstream in(mLog, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<SRun> runs;
        size_t at = 0;
        while (at < text.size())
        {
            size_t end = text.find("\0\n", at, 2);
            if (end == std::string::npos)
                break; // a run still writing
            SRun run;
            std::string record = text.substr(at, end + 1 - at);
            size_t field = 0;
            for (size_t nul; (nul = record.find('\0', field)) != std::string::npos; field = nul + 1)
            {
                std::string value = record.substr(field, nul - field);
                if (field == 0)
                    run.folder = value;
                else
                    run.arguments.push_back(value);
            }
            runs.push_back(run);
            at = end + 2;
        }
        return runs;
    }

    // Waits (the handler runs on its own) until there are this many runs, or ten seconds passed.
    std::vector<SRun> WaitForRuns(size_t count) const
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<SRun> runs = Runs();
        while (runs.size() < count && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            runs = Runs();
        }
        return runs;
    }

private:
    std::string mFolder;
    std::string mLog;
    std::string mOldPath;
};
