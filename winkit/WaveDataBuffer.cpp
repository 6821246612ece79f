#include "winkit/WaveDataBuffer.h"

CWaveDataBuffer::~CWaveDataBuffer()
{
    Unprepare();
}

void CWaveDataBuffer::Unprepare()
{
    if (mDevice && (mHeader.dwFlags & WHDR_PREPARED))
        waveOutUnprepareHeader(mDevice, &mHeader, sizeof(mHeader));
}

void CWaveDataBuffer::ReleaseData()
{
    Unprepare();
    CDataBuffer::ReleaseData();
}

bool CWaveDataBuffer::Prepare()
{
    mHeader = WAVEHDR{};
    mHeader.lpData = reinterpret_cast<LPSTR>(GetBuffer());
    mHeader.dwBufferLength = GetBufferSize();
    return waveOutPrepareHeader(mDevice, &mHeader, sizeof(mHeader)) == MMSYSERR_NOERROR;
}
