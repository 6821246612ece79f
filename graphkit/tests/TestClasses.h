#pragma once

// Classes the tests create by class id, as the wrappers create every filter: the runtime's test source
// and test sink, a transform that adds one to each numbered frame, and compressors of the device
// enumerator's categories (registered in the registry store as filters register themselves in a
// category).

#include "dshow/base/TransInPlaceFilter.h"
#include "dshow/testing/TestSink.h"
#include "dshow/testing/TestSource.h"

#include <vector>

// {6A0F3C11-2B7D-4E58-9C41-0D8E5B2F7A01}
DEFINE_GUID(CLSID_GraphTestSource, 0x6A0F3C11, 0x2B7D, 0x4E58, 0x9C, 0x41, 0x0D, 0x8E, 0x5B, 0x2F, 0x7A,
            0x01);
// {6A0F3C11-2B7D-4E58-9C41-0D8E5B2F7A02}
DEFINE_GUID(CLSID_GraphTestSink, 0x6A0F3C11, 0x2B7D, 0x4E58, 0x9C, 0x41, 0x0D, 0x8E, 0x5B, 0x2F, 0x7A, 0x02);
// {6A0F3C11-2B7D-4E58-9C41-0D8E5B2F7A03}
DEFINE_GUID(CLSID_GraphTestTransform, 0x6A0F3C11, 0x2B7D, 0x4E58, 0x9C, 0x41, 0x0D, 0x8E, 0x5B, 0x2F, 0x7A,
            0x03);

// Transforms that take 32-bit RGB video only, and that take no video at all (compressors of a kind that
// refuse what they are given).
// {6A0F3C11-2B7D-4E58-9C41-0D8E5B2F7A04}
DEFINE_GUID(CLSID_GraphTestRgbTransform, 0x6A0F3C11, 0x2B7D, 0x4E58, 0x9C, 0x41, 0x0D, 0x8E, 0x5B, 0x2F, 0x7A,
            0x04);
// {6A0F3C11-2B7D-4E58-9C41-0D8E5B2F7A05}
DEFINE_GUID(CLSID_GraphTestRefusingTransform, 0x6A0F3C11, 0x2B7D, 0x4E58, 0x9C, 0x41, 0x0D, 0x8E, 0x5B, 0x2F,
            0x7A, 0x05);

// Adds one to the number of each numbered frame, where the sample is. Pins "Input" and "Output".
class CIncrementFilter : public CTransInPlaceFilter
{
public:
    // Referenced once.
    static CIncrementFilter* Create(REFCLSID clsid = CLSID_GraphTestTransform);

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT Transform(IMediaSample* sample) override;

private:
    explicit CIncrementFilter(REFCLSID clsid);

    CLSID mClassId;
};

// A compressor in a category of the device enumerator, by its instance name ("@device:sw:{category}\name"
// for the enumerator); the filter it binds to is an increment filter of its own class id.
struct STestCompressor
{
    const char* instance;
    GUID category;
    CLSID filter;
};
const std::vector<STestCompressor>& TestCompressors();
// Writes them into the categories of the registry store (of the current OSTREL_HOME).
void RegisterTestCompressors();

// The test classes join the platform's classes; once per process.
void RegisterTestClasses();

// The CTestSource or CTestSink behind a filter made by class id; null for another filter.
CTestSource* AsTestSource(IBaseFilter* filter);
CTestSink* AsTestSink(IBaseFilter* filter);
