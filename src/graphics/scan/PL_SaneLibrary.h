#pragma once

#include "graphics/scan/PL_Sane.h"

// The scanner service that calls the SANE library itself.
class PL_SaneLibrary : public PL_Sane
{
public:
    SANE_Status Init(SANE_Int* versionCode) override;
    void Exit() override;
    SANE_Status GetDevices(SANE_Device const*** deviceList, SANE_Bool localOnly) override;
    SANE_Status Open(SANE_String_Const name, SANE_Handle* handle) override;
    void Close(SANE_Handle handle) override;
    SANE_Option_Descriptor const* GetOptionDescriptor(SANE_Handle handle, SANE_Int option) override;
    SANE_Status ControlOption(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                              SANE_Int* info) override;
    SANE_Status GetParameters(SANE_Handle handle, SANE_Parameters* parameters) override;
    SANE_Status Start(SANE_Handle handle) override;
    SANE_Status Read(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) override;
    void Cancel(SANE_Handle handle) override;
    SANE_Status SetIoMode(SANE_Handle handle, SANE_Bool nonBlocking) override;
    SANE_Status GetSelectFd(SANE_Handle handle, SANE_Int* fd) override;
    SANE_String_Const StatusText(SANE_Status status) override;
};
