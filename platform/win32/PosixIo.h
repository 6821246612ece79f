#pragma once

// Whole-file reads and writes on POSIX descriptors, shared by the library's file, ini and registry code.
// Internal to the library: not exported.

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

class UPosixIo
{
public:
    // Reads an open file from its position to its end into text, going on after interrupted reads. False,
    // with errno from the failed read, when a read fails.
    static bool ReadAll(int file, std::string& text);

    // Writes all of the bytes, going on after interrupted and partial writes. False when a write fails or
    // writes nothing; errno is then what that write left.
    static bool WriteAll(int file, const void* data, size_t size);
    static bool WriteAll(int file, const std::string& text)
    {
        return WriteAll(file, text.data(), text.size());
    }

    // The folder part of a path: "." when it has no '/', "/" for a name right below the root.
    static std::string FolderOf(const std::string& path);

    // How a file is made for ReplaceFile.
    struct SNewFile
    {
        // Made with O_EXCL when true (a name no one else uses), else truncated when it is there.
        bool exclusive = false;
        // The permissions it is made with (before the umask).
        mode_t mode = 0600;
        // Takes the permissions of the file it replaces, when that file is there.
        bool keepMode = false;
    };

    enum EReplaceStep
    {
        kReplaceDone,
        kReplaceOpening, // the temporary file could not be made
        kReplaceWriting, // writing or flushing the text failed
        kReplaceRenaming // the temporary file could not be renamed over the file
    };

    struct SReplaced
    {
        EReplaceStep failed = kReplaceDone;
        int error = 0;            // errno of the failed step
        bool statusKnown = false; // status holds the new file's, taken before it was renamed
        struct stat status = {};
    };

    // Replaces the file at path by one that holds text, so that a reader, even after a crash, finds either
    // the old file or the whole new one: the text is written to temporary (beside path, on the same file
    // system), flushed to the disk and renamed over path, and then the folder is flushed so that the rename
    // lasts. After a failure the temporary file is gone and path is as it was.
    static SReplaced ReplaceFile(const std::string& path, const std::string& temporary,
                                 const std::string& text, const SNewFile& how);
};
