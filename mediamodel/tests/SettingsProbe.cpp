// Loads the document from the application's settings file in a process of its own, as the next run of
// the program does, and prints whether it loaded and every field. "load-and-die" is killed in the middle
// of the load instead.

#include "ModelStream.h"

#include "uikit/PersistStorage.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{
class CKiller : public CListener
{
public:
    bool Respond(LONG code, CBroadcaster*, LONG_PTR, LONG_PTR) override
    {
        if (code == NotifyObjectLoaded)
            ::raise(SIGKILL);
        return true;
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    CConvertVideo job;
    CKiller killer;
    if (std::strcmp(argv[1], "load-and-die") == 0)
        job.GetVideoInput().AddListener(&killer);
    else if (std::strcmp(argv[1], "load") != 0)
        return 2;
    const bool loaded = UPersistStorage::DefaultLoad(job, "Feldana.ini");
    job.GetVideoInput().RemoveListener(&killer);
    std::printf("%s\n%s", loaded ? "loaded" : "not loaded", Dump(job).c_str());
    return 0;
}
