#include "dshow/writers/PacketOutput.h"

extern "C"
{
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cstring>

HRESULT UPacketOutput::Deliver(CBaseOutputPin* pin, CPacketList& packets, AVRational timeBase,
                               REFERENCE_TIME defaultDuration, REFERENCE_TIME origin)
{
    const AVRational units{1, int(UNITS)};
    HRESULT hr = S_OK;
    for (AVPacket* packet : packets.Items())
    {
        IMediaSample* sample = nullptr;
        hr = pin->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
        if (FAILED(hr))
            break;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        if (packet->size > sample->GetSize())
        {
            sample->Release();
            hr = VFW_E_BUFFER_OVERFLOW;
            break;
        }
        std::memcpy(data, packet->data, size_t(packet->size));
        sample->SetActualDataLength(packet->size);
        if (packet->pts != AV_NOPTS_VALUE)
        {
            REFERENCE_TIME start =
                std::max<REFERENCE_TIME>(origin + av_rescale_q(packet->pts, timeBase, units), 0);
            REFERENCE_TIME stop =
                start +
                (packet->duration > 0 ? av_rescale_q(packet->duration, timeBase, units) : defaultDuration);
            sample->SetTime(&start, &stop);
        }
        sample->SetSyncPoint((packet->flags & AV_PKT_FLAG_KEY) != 0);
        hr = pin->Deliver(sample);
        sample->Release();
        if (hr != S_OK)
            break;
    }
    packets.Clear();
    return hr;
}
