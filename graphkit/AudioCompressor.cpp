#include "graphkit/AudioCompressor.h"

#include "graphkit/OwnedItems.h"

#include <algorithm>

namespace
{
int CompareSettings(const void* a, const void* b)
{
    const auto* x = static_cast<const CAudioCompressorSetting*>(a);
    const auto* y = static_cast<const CAudioCompressorSetting*>(b);
    if (x->GetBitrate() != y->GetBitrate())
        return x->GetBitrate() < y->GetBitrate() ? -1 : 1;
    if (x->GetSampleRate() != y->GetSampleRate())
        return x->GetSampleRate() < y->GetSampleRate() ? -1 : 1;
    return 0;
}

const ULONG kHighestRate = 96000;
} // namespace

CAudioCompressor::CAudioCompressor()
{
    mSettings.SetCompareFunction(CompareSettings);
}

CAudioCompressor::~CAudioCompressor()
{
    graphkit::DeleteOwned<CAudioCompressorSetting>(mSettings);
}

bool CAudioCompressor::HasSetting(ULONG rate) const
{
    for (int i = 0; i < GetSettingCount(); ++i)
        if (GetSetting(i)->GetSampleRate() == rate)
            return true;
    return false;
}

bool CAudioCompressor::HasSetting(ULONG rate, unsigned short channels) const
{
    for (int i = 0; i < GetSettingCount(); ++i)
    {
        const CAudioCompressorSetting* setting = GetSetting(i);
        if (setting->GetSampleRate() == rate && setting->GetChannelCount() == channels)
            return true;
    }
    return false;
}

bool CAudioCompressor::HasSetting(ULONG rate, unsigned short channels, unsigned short bits) const
{
    CPointerList matching;
    return CollectSettings(rate, channels, bits, matching);
}

bool CAudioCompressor::HasSetting(ULONG rate, unsigned short channels, unsigned short bits,
                                  ULONG bitrate) const
{
    CPointerList matching;
    CollectSettings(rate, channels, bits, matching);
    for (int i = 0; i < matching.GetItemCount(); ++i)
        if (static_cast<CAudioCompressorSetting*>(matching.GetAt(i))->GetBitrate() == bitrate)
            return true;
    return false;
}

bool CAudioCompressor::HasCompatibleSetting(ULONG rate) const
{
    for (ULONG multiple = 0; multiple < 12; ++multiple)
        if (rate * multiple <= kHighestRate && HasSetting(rate * multiple))
            return true;
    return false;
}

bool CAudioCompressor::CollectSettings(ULONG rate, unsigned short channels, unsigned short bits,
                                       CPointerList& out) const
{
    for (int i = 0; i < GetSettingCount(); ++i)
    {
        CAudioCompressorSetting* setting = GetSetting(i);
        if (setting->GetSampleRate() == rate && setting->GetChannelCount() == channels &&
            setting->GetBitsPerSample() == bits)
            out.Add(setting);
    }
    return out.GetItemCount() > 0;
}

ULONG CAudioCompressor::GetClosestBirate(ULONG rate, unsigned short channels, unsigned short bits,
                                         ULONG wanted) const
{
    CPointerList matching;
    CollectSettings(rate, channels, bits, matching);
    ULONG taken = 0;
    auto distance = [wanted](ULONG bitrate)
    { return bitrate > wanted ? bitrate - wanted : wanted - bitrate; };
    for (int i = 0; i < matching.GetItemCount(); ++i)
    {
        const ULONG bitrate = static_cast<CAudioCompressorSetting*>(matching.GetAt(i))->GetBitrate();
        if (i == 0 || taken == 0 || distance(bitrate) < distance(taken))
            taken = bitrate;
    }
    return taken;
}

ULONG CAudioCompressor::GetHighestSampleRate() const
{
    ULONG highest = 0;
    for (int i = 0; i < GetSettingCount(); ++i)
        highest = std::max(highest, GetSetting(i)->GetSampleRate());
    return highest;
}
