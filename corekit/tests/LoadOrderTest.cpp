#include "corekit/MetaClassController.h"
#include "corekit/PersistList.h"
#include "corekit/PersistStorage.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace
{
// The client library lies in the program's library folder, ../lib beside the test program.
std::string ClientPath()
{
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string path(self, n > 0 ? n : 0);
    path = path.substr(0, path.rfind('/'));
    return path + "/../lib/libcorekit_registry_client.so";
}

template <typename F>
F Symbol(void* library, const char* name)
{
    void* p = dlsym(library, name);
    EXPECT_NE(p, nullptr) << name;
    return reinterpret_cast<F>(p);
}
} // namespace

TEST(LoadOrder, ALibraryLoadedLaterFindsTheRegistryReadyAndLeavesItAtUnload)
{
    void* library = dlopen(ClientPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    auto foundReady = Symbol<bool (*)()>(library, "ClientFoundRegistryReady");
    auto pointType = Symbol<LONG (*)()>(library, "ClientPointType")();
    auto shapeType = Symbol<LONG (*)()>(library, "ClientShapeType")();
    auto saveShape = Symbol<void (*)(CPersistStorage*, int)>(library, "ClientSaveShape");
    auto shapeSum = Symbol<LONG (*)(CPersistObject*)>(library, "ClientShapeSum");
    EXPECT_TRUE(foundReady());
    EXPECT_NE(CMetaClassController::GetMetaClass(pointType), nullptr);
    EXPECT_NE(CMetaClassController::GetMetaClass(shapeType), nullptr);

    // Objects of the client's classes come back through corekit's registry.
    CPersistStorage out;
    saveShape(&out, 4);
    ULONG size = 0;
    unsigned char* data = out.GetData(size);
    CPersistStorage in;
    in.SetData(data, size);
    CPersistObject* shape = CPersistObject::LoadComplete(in);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(in.IsLoadComplete());
    EXPECT_EQ(shape->GetObjectType(), shapeType);
    EXPECT_EQ(shapeSum(shape), 2 * (0 + 1 + 2 + 3));
    delete shape; // through its virtual destructor, while its library is loaded

    EXPECT_EQ(dlclose(library), 0);
    EXPECT_EQ(CMetaClassController::GetMetaClass(pointType), nullptr);
    EXPECT_EQ(CMetaClassController::GetMetaClass(shapeType), nullptr);
    EXPECT_EQ(CMetaClassController::GetMetaClass(PersistTypeList), CPersistList::sMetaClass);

    // Without the client, its stream reads as an unknown type and nothing is created.
    in.ResetLoad(true);
    EXPECT_EQ(CPersistObject::LoadComplete(in), nullptr);
    EXPECT_FALSE(in.IsLoadComplete());
}
