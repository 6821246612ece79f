#pragma once

// The file writers: CLSID_FileWriter, and the file sink of another maker that also answers IPassTime.
// Internal to the library.
//
// The bytes go to a new file beside the target, made when the filter pauses, which takes the target's name
// only once the stream has ended (CReplacingFile): a graph stopped before its end, a failed write or a
// killed process leave an existing file of that name as it was. A sample of a byte stream (MEDIATYPE_Stream,
// as a mux delivers) is written at the file position its start time gives; any other sample follows the bytes
// written so far.
//
// The writer renders: it sends EC_COMPLETE once the file is complete and the graph runs. Seeking is
// passed upstream, so the graph's position is what the mux reports as written.

#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/base/PosPassThru.h"
#include "dshow/WriterInterfaces.h"
#include "dshow/writers/Completion.h"
#include "dshow/writers/FileSink.h"
#include "dshow/writers/ReplacingFile.h"

#include <mutex>
#include <string>

class CFileWriter;

class CFileWriterInputPin : public CBaseInputPin
{
public:
    CFileWriterInputPin(CFileWriter* filter, CCritSec* lock, HRESULT* result);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

private:
    CFileWriter* mWriter;
};

class CFileWriter : public CBaseFilter, public CFileSink, public IPassTime
{
public:
    static CUnknown* CALLBACK CreateFileWriter(LPUNKNOWN outer, HRESULT* result);
    static CUnknown* CALLBACK CreateFileSink(LPUNKNOWN outer, HRESULT* result);
    ~CFileWriter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override { return index == 0 ? &mInput : nullptr; }
    STDMETHODIMP Stop() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    // IPassTime (the other maker's sink only): the stop time of the last timed sample of a media stream;
    // for a byte stream, the position upstream reports.
    STDMETHODIMP GetPassTime(double* seconds) override;

private:
    friend class CFileWriterInputPin;
    CFileWriter(REFCLSID clsid, bool passTime, LPUNKNOWN outer, HRESULT* result);

    // Streaming, under the receive lock.
    HRESULT Open();
    HRESULT Write(IMediaSample* sample);
    HRESULT Finish();
    void Fail(HRESULT hr);

    CCritSec mFilterLock;
    CFileWriterInputPin mInput;
    CPosPassThru mPosition;
    const bool mPassTime;

    std::mutex mReceiveLock;
    CReplacingFile mFile;
    HRESULT mError = S_OK;
    bool mFinished = false;
    REFERENCE_TIME mPassed = 0;
    CCompletion mCompletion{this};
};
