#pragma once

#include "foundation/shared/UT_Hook.h"

#include <sane/sane.h>

// The scanner service as the acquisition code calls it: one virtual operation
// per SANE entry point, with SANE's own arguments and results. The installed
// instance is the library itself unless a test puts another in its place, so
// that device faults (a close that never returns, a row size that lies) can
// be staged without hardware.
//
// Read and Cancel may be called from a reader thread while the main thread
// holds the device; every other call comes from one thread at a time.
class PL_Sane
{
public:
    virtual ~PL_Sane();

    virtual SANE_Status Init(SANE_Int* versionCode) = 0;
    virtual void Exit() = 0;
    virtual SANE_Status GetDevices(SANE_Device const*** deviceList, SANE_Bool localOnly) = 0;
    virtual SANE_Status Open(SANE_String_Const name, SANE_Handle* handle) = 0;
    virtual void Close(SANE_Handle handle) = 0;
    virtual SANE_Option_Descriptor const* GetOptionDescriptor(SANE_Handle handle, SANE_Int option) = 0;
    virtual SANE_Status ControlOption(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                      SANE_Int* info) = 0;
    virtual SANE_Status GetParameters(SANE_Handle handle, SANE_Parameters* parameters) = 0;
    virtual SANE_Status Start(SANE_Handle handle) = 0;
    virtual SANE_Status Read(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) = 0;
    virtual void Cancel(SANE_Handle handle) = 0;
    virtual SANE_Status SetIoMode(SANE_Handle handle, SANE_Bool nonBlocking) = 0;
    virtual SANE_Status GetSelectFd(SANE_Handle handle, SANE_Int* fd) = 0;
    virtual SANE_String_Const StatusText(SANE_Status status) = 0;

    // The installed service; the library when none was set.
    static PL_Sane& GetInstance() { return *Hook().Get(); }
    // Where a test installs a service (not owned; it must outlive every call
    // made through it, reader threads included).
    static UT_Hook<PL_Sane*>& Hook();
    // The service that calls the library.
    static PL_Sane& GetLibrary();
};
