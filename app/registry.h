// The registry calls the settings store makes. The Windows program links
// win32/registry_win32.cpp; the native tests link the in-memory registry.
#pragma once

#include <stdint.h>

typedef struct RegistryKeyRecord* RegistryKey;  // opaque; null when not open

enum RegistryRoot {
    REGISTRY_LOCAL_MACHINE,
    REGISTRY_CURRENT_USER,
};

enum RegistryAccess {
    REGISTRY_QUERY,          // KEY_QUERY_VALUE
    REGISTRY_SET_VALUE,      // KEY_SET_VALUE
    REGISTRY_WRITE,          // KEY_WRITE
    REGISTRY_QUERY_AND_SET,  // KEY_QUERY_VALUE | KEY_SET_VALUE
};

enum RegistryType {
    REGISTRY_TEXT,    // REG_SZ
    REGISTRY_NUMBER,  // REG_DWORD
    REGISTRY_BINARY,  // REG_BINARY; the program never writes it
};

// Creates the key when it is missing (non-volatile, the title as its
// class). Null when it cannot be opened with that access.
RegistryKey RegistryOpen(RegistryRoot root, const char* path, RegistryAccess access);

// Copies the value's data, whatever its type, into buffer. *size is the
// buffer's size on entry and the bytes stored on return. False when the
// value is missing or its data does not fit; the buffer then holds nothing
// to be trusted.
bool RegistryQuery(RegistryKey key, const char* name, void* buffer, uint32_t* size);

bool RegistrySet(RegistryKey key, const char* name, RegistryType type, const void* data,
                 uint32_t size);

void RegistryClose(RegistryKey key);
