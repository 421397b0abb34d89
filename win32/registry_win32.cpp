// The registry interface on the Win32 registry calls.
#include <windows.h>

#include "app/registry.h"
#include "win32/main.h"

// Wraps the Win32 registry calls so that callers deal only in the interface's own root, access and
// type values. Opening a key yields an opaque handle that the query and set calls take and the
// close call ends, so each successful open needs one close. Win32 error codes are reduced to a
// null handle or false.
static HKEY RootKey(RegistryRoot root)
{
    return root == REGISTRY_LOCAL_MACHINE ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

static REGSAM AccessMask(RegistryAccess access)
{
    switch (access) {
    case REGISTRY_QUERY:
        return KEY_QUERY_VALUE;
    case REGISTRY_SET_VALUE:
        return KEY_SET_VALUE;
    case REGISTRY_WRITE:
        return KEY_WRITE;
    case REGISTRY_QUERY_AND_SET:
        return KEY_QUERY_VALUE | KEY_SET_VALUE;
    }
    return KEY_QUERY_VALUE;
}

static DWORD TypeCode(RegistryType type)
{
    switch (type) {
    case REGISTRY_TEXT:
        return REG_SZ;
    case REGISTRY_NUMBER:
        return REG_DWORD;
    case REGISTRY_BINARY:
        return REG_BINARY;
    }
    return REG_BINARY;
}

RegistryKey RegistryOpen(RegistryRoot root, const char* path, RegistryAccess access)
{
    HKEY key = nullptr;
    DWORD disposition;
    // Creates the key if it is absent, so even a query-only open can succeed on a key that holds
    // no values yet.
    LONG r = RegCreateKeyExA(RootKey(root), path, 0, appTitle, REG_OPTION_NON_VOLATILE,
                             AccessMask(access), nullptr, &key, &disposition);
    return r == ERROR_SUCCESS ? (RegistryKey)key : nullptr;
}

bool RegistryQuery(RegistryKey key, const char* name, void* buffer, uint32_t* size)
{
    // Works on a copy so that a failed query, such as one with too small a buffer, leaves the
    // caller's size as it was.
    DWORD n = *size;
    LONG r = RegQueryValueExA((HKEY)key, name, nullptr, nullptr, (BYTE*)buffer, &n);
    if (r != ERROR_SUCCESS)
        return false;
    *size = n;
    return true;
}

bool RegistrySet(RegistryKey key, const char* name, RegistryType type, const void* data,
                 uint32_t size)
{
    return RegSetValueExA((HKEY)key, name, 0, TypeCode(type), (const BYTE*)data, size) ==
           ERROR_SUCCESS;
}

void RegistryClose(RegistryKey key)
{
    RegCloseKey((HKEY)key);
}
