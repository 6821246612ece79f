#pragma once

// Event codes of the graph's event queue (IMediaEvent::GetEvent), with their two parameters.

#define EC_SYSTEMBASE 0x00
#define EC_USER 0x8000

#define EC_COMPLETE 0x01                  // HRESULT, the renderer (IBaseFilter*) or 0 from the graph
#define EC_USERABORT 0x02                 // none
#define EC_ERRORABORT 0x03                // HRESULT, none
#define EC_TIME 0x04                      // the advise time, low and high parts
#define EC_REPAINT 0x05                   // the pin that needs a repaint, or null
#define EC_STREAM_ERROR_STOPPED 0x06      // HRESULT, a code of the filter's
#define EC_STREAM_ERROR_STILLPLAYING 0x07 // HRESULT, a code of the filter's
#define EC_ERROR_STILLPLAYING 0x08        // HRESULT, none
#define EC_PALETTE_CHANGED 0x09           // none
#define EC_VIDEO_SIZE_CHANGED 0x0A        // width in the low word and height in the high word
#define EC_QUALITY_CHANGE 0x0B            // none
#define EC_SHUTTING_DOWN 0x0C             // none
#define EC_CLOCK_CHANGED 0x0D             // none
#define EC_PAUSED 0x0E                    // HRESULT of the pause, none
#define EC_OPENING_FILE 0x10              // none
#define EC_BUFFERING_DATA 0x11            // TRUE when buffering starts, FALSE when it ends
#define EC_FULLSCREEN_LOST 0x12           // none, the renderer (IBaseFilter*)
#define EC_ACTIVATE 0x13                  // TRUE or FALSE, the renderer (IBaseFilter*)
#define EC_NEED_RESTART 0x14              // none
#define EC_WINDOW_DESTROYED 0x15          // the renderer (IBaseFilter*)
#define EC_DISPLAY_CHANGED 0x16           // the pin (IPin*)
#define EC_STARVATION 0x17                // none
#define EC_OLE_EVENT 0x18                 // two BSTRs: event and parameter
#define EC_NOTIFY_WINDOW 0x19             // the window (HWND)
#define EC_STREAM_CONTROL_STOPPED 0x1A    // the pin (IPin*), a cookie
#define EC_STREAM_CONTROL_STARTED 0x1B    // the pin (IPin*), a cookie
#define EC_END_OF_SEGMENT 0x1C            // the segment's end time (REFERENCE_TIME*), its number
#define EC_SEGMENT_STARTED 0x1D           // the segment's start time (REFERENCE_TIME*), its number
#define EC_LENGTH_CHANGED 0x1E            // none
#define EC_DEVICE_LOST 0x1F               // the device (IUnknown*), 0 when removed and 1 when back
#define EC_STEP_COMPLETE 0x24             // none
#define EC_ERRORABORTEX 0x45              // HRESULT, a BSTR describing it
#define EC_CLOCK_UNSET 0x51               // none

// IMediaEventEx::SetNotifyFlags: events are not queued, and the event handle is never signalled.
#define AM_MEDIAEVENT_NONOTIFY 0x01
