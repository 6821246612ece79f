#pragma once

// One pin of a wrapped filter, named by direction plus a name text, a position or a media type. The real
// pin is found on first use and kept; a dynamic pin is looked up again while it is unconnected, so a pin
// the filter makes later (once its input is connected) is found. Connects to another CFilterPin through
// the graph, and both sides remember the connection. UI thread only.

#include "graphkit/Export.h"

#include "dshow/dshow.h"
#include "ui/afx/String.h"

class CDirectShowFilter;
class CDirectShowGraph;

class GRAPHKIT_API CFilterPin
{
public:
    CFilterPin(CDirectShowFilter* filter, const char* name, bool input);
    // Releases.
    virtual ~CFilterPin();
    // A copy would release the same pin twice.
    CFilterPin(const CFilterPin&) = delete;
    CFilterPin& operator=(const CFilterPin&) = delete;

    // Find by media type (GUID_NULL: any); releases first.
    void SetMediaType(const GUID& major, const GUID& sub);
    // Find by the text: a pin of this direction whose name holds it, or any pin whose id holds it.
    void SearchTag(const char* text, bool byName);
    // Find by position among the pins of this direction; -1 leaves it to name or media type.
    void SetIndex(int index) { mIndex = index; }
    void MakeDynamic(bool dynamic) { mDynamic = dynamic; }

    bool IsInputPin() const { return mInput; }
    const CString& GetName() const { return mName; }
    // The filter's graph; null without a filter.
    CDirectShowGraph* GetGraph() const;
    CFilterPin* GetConnectedPin() const { return mConnectedPin; }

    // No reference added for the caller; null when no pin matches or the filter is not created.
    IPin* GetPin();

    // Disconnects both pins, then connects them with the type (or none).
    bool Connect(CFilterPin* other, const AM_MEDIA_TYPE* type);
    void Disconnect();
    // Disconnects and lets the pin go.
    void Release();

    // The connection's media type when connected through Connect, else any type the pin offers.
    bool HasSubType(const GUID& subtype);
    bool HasFormatType(const GUID& formatType);

    // The lookups: the pin is referenced (the caller releases it), or null.
    static IPin* FindPinByName(IBaseFilter* filter, PIN_DIRECTION direction, const char* text);
    static IPin* FindPinByIndex(IBaseFilter* filter, PIN_DIRECTION direction, int index);
    static IPin* FindPinByMediaType(IBaseFilter* filter, PIN_DIRECTION direction, const GUID& major,
                                    const GUID& sub);
    // An unconnected pin that offers (and accepts) a type of that major type and subtype.
    static bool PinAcceptsMediaType(IPin* pin, const GUID& major, const GUID& sub);

protected:
    CDirectShowFilter* mFilter; // borrowed, the owner
    CString mName;
    bool mInput;
    IPin* mPin = nullptr;
    CFilterPin* mConnectedPin = nullptr; // borrowed
    GUID mMajorType = GUID_NULL;
    GUID mSubType = GUID_NULL;
    bool mFindByName = false;
    bool mDynamic = false;
    int mIndex = -1;

private:
    bool HasType(bool (*matches)(const AM_MEDIA_TYPE& type, const GUID& wanted), const GUID& wanted);
};
