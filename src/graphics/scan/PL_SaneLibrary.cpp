#include "graphics/scan/PL_SaneLibrary.h"

SANE_Status PL_SaneLibrary::Init(SANE_Int* versionCode)
{
    // No authorisation callback: a backend that asks for a password fails to
    // open rather than prompting from inside the library.
    return sane_init(versionCode, nullptr);
}

void PL_SaneLibrary::Exit()
{
    sane_exit();
}

SANE_Status PL_SaneLibrary::GetDevices(SANE_Device const*** deviceList, SANE_Bool localOnly)
{
    return sane_get_devices(deviceList, localOnly);
}

SANE_Status PL_SaneLibrary::Open(SANE_String_Const name, SANE_Handle* handle)
{
    return sane_open(name, handle);
}

void PL_SaneLibrary::Close(SANE_Handle handle)
{
    sane_close(handle);
}

SANE_Option_Descriptor const* PL_SaneLibrary::GetOptionDescriptor(SANE_Handle handle, SANE_Int option)
{
    return sane_get_option_descriptor(handle, option);
}

SANE_Status PL_SaneLibrary::ControlOption(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                          SANE_Int* info)
{
    return sane_control_option(handle, option, action, value, info);
}

SANE_Status PL_SaneLibrary::GetParameters(SANE_Handle handle, SANE_Parameters* parameters)
{
    return sane_get_parameters(handle, parameters);
}

SANE_Status PL_SaneLibrary::Start(SANE_Handle handle)
{
    return sane_start(handle);
}

SANE_Status PL_SaneLibrary::Read(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length)
{
    return sane_read(handle, data, maxLength, length);
}

void PL_SaneLibrary::Cancel(SANE_Handle handle)
{
    sane_cancel(handle);
}

SANE_Status PL_SaneLibrary::SetIoMode(SANE_Handle handle, SANE_Bool nonBlocking)
{
    return sane_set_io_mode(handle, nonBlocking);
}

SANE_Status PL_SaneLibrary::GetSelectFd(SANE_Handle handle, SANE_Int* fd)
{
    return sane_get_select_fd(handle, fd);
}

SANE_String_Const PL_SaneLibrary::StatusText(SANE_Status status)
{
    return sane_strstatus(status);
}
