#include "corekit/Handle.h"
#include "corekit/PointerList.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Handle, GrowsInStepsOf128StrictlyAboveTheSize)
{
    EXPECT_EQ(CHandle::GetAllocationSize(0), 128u);
    EXPECT_EQ(CHandle::GetAllocationSize(127), 128u);
    EXPECT_EQ(CHandle::GetAllocationSize(128), 256u);

    CHandle h;
    h.Allocate(0, true);
    EXPECT_EQ(h.GetCapacity(), 128u);
    h.Allocate(128, true);
    EXPECT_EQ(h.GetCapacity(), 256u);
}

TEST(Handle, AppendInsertShrinkAndCopy)
{
    CHandle h;
    const unsigned char abc[] = {'a', 'b', 'c'};
    const unsigned char xy[] = {'x', 'y'};
    h.Append(abc, 3);
    h.Insert(xy, 2, 1);
    ASSERT_EQ(h.GetSize(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h.GetBuffer()), 5), "axybc");
    h.Insert(xy, 2, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h.GetBuffer()), 7), "axybcxy");

    unsigned char* before = h.GetBuffer();
    h.Allocate(2, false);
    EXPECT_EQ(h.GetBuffer(), before);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h.GetBuffer()), 2), "ax");

    CHandle copy(h);
    EXPECT_NE(copy.GetBuffer(), h.GetBuffer());
    EXPECT_EQ(copy.GetSize(), 2u);
    CHandle& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetSize(), 2u);
    EXPECT_EQ(copy.GetBuffer()[1], 'x');

    // Large blocks keep every byte across reallocations.
    CHandle big;
    std::vector<unsigned char> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    for (size_t i = 0; i < bytes.size(); i += 100)
        big.Append(bytes.data() + i, 100);
    EXPECT_EQ(big.GetSize(), 1000u);
    EXPECT_EQ(std::vector<unsigned char>(big.GetBuffer(), big.GetBuffer() + 1000), bytes);
    big.Clean();
    EXPECT_EQ(big.GetBuffer(), nullptr);
    EXPECT_EQ(big.GetCapacity(), 0u);
}

namespace
{
int CompareByValue(const void* a, const void* b)
{
    return *static_cast<const int*>(a) - *static_cast<const int*>(b);
}
} // namespace

TEST(PointerList, SortedAddKeepsInsertionOrderOfEquals)
{
    int five = 5, three = 3, otherFive = 5, one = 1;
    CPointerList list;
    list.SetCompareFunction(CompareByValue);
    for (int* p : {&five, &three, &otherFive, &one})
        list.Add(p);
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetAt(0), &one);
    EXPECT_EQ(list.GetAt(1), &three);
    EXPECT_EQ(list.GetAt(2), &five);
    EXPECT_EQ(list.GetAt(3), &otherFive);
}

TEST(PointerList, IndexesRemovalAndNeighbours)
{
    int a = 0, b = 0, c = 0;
    CPointerList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    EXPECT_EQ(list.Add(&a, 99), 3);
    EXPECT_EQ(list.Add(&b, -1), 4);
    EXPECT_EQ(list.GetItemCount(), 5);

    list.Remove(&a);
    EXPECT_EQ(list.GetAt(0), &b);
    EXPECT_EQ(list.GetIndex(&a), 2);
    list.RemoveAt(-1);
    list.RemoveAt(5);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetAt(4), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);

    EXPECT_EQ(list.GetNext(&c), &a);
    EXPECT_EQ(list.GetPrevious(&b), nullptr);
    // Neighbours are those of the first occurrence: b stands at 0 and 3.
    EXPECT_EQ(list.GetNext(&b), &c);
    EXPECT_EQ(list.GetPrevious(&a), &c);
    int absent = 0;
    EXPECT_EQ(list.GetNext(&absent), nullptr);
    EXPECT_EQ(list.GetIndex(&absent), -1);

    CPointerList copy(list);
    copy.RemoveAll();
    EXPECT_EQ(list.GetItemCount(), 4);
    copy = list;
    EXPECT_EQ(copy.GetItemCount(), 4);
    EXPECT_EQ(copy.GetAt(3), list.GetAt(3));
}
