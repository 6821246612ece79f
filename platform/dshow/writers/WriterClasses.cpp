#include "dshow/Guids.h"
#include "dshow/PlatformClasses.h"
#include "dshow/writers/AsfWriter.h"
#include "dshow/writers/Compressors.h"
#include "dshow/writers/FileWriter.h"
#include "dshow/writers/Mux.h"
#include "dshow/writers/Writers.h"

void dshow::StartWriterClasses()
{
    AddPlatformClass({u"File writer", &CLSID_FileWriter, CFileWriter::CreateFileWriter, nullptr, nullptr});
    AddPlatformClass({u"File Sink", &CLSID_OutsideFileSink, CFileWriter::CreateFileSink, nullptr, nullptr});
    AddPlatformClass({u"AVI Mux", &CLSID_AviDest, CMux::CreateAviMux, nullptr, nullptr});
    AddPlatformClass({u"DV Mux", &CLSID_DVMux, CMux::CreateDvMux, nullptr, nullptr});
    AddPlatformClass({u"WAV Dest", &CLSID_OutsideWavMux, CMux::CreateWavMux, nullptr, nullptr});
    AddPlatformClass({u"Ogg Multiplexer", &CLSID_OutsideOggMux, CMux::CreateOggMux, nullptr, nullptr});
    AddPlatformClass({u"WM ASF Writer", &CLSID_WMAsfWriter, CAsfWriter::CreateInstance, nullptr, nullptr});
    StartCompressorCategories();
}

void dshow::StopWriterClasses()
{
    StopCompressorCategories();
}
