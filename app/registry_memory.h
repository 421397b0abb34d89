// An in-memory registry for the native tests: keys under both roots, roots
// that refuse writing or opening, and a log of every call.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "app/registry.h"

// No keys, nothing refused, nothing open, an empty log.
void MemoryRegistryClear();

// A refusing root cannot create keys nor open them with a right to set
// values, as HKEY_LOCAL_MACHINE for a standard user; existing keys still
// open for querying.
void MemoryRegistryRefuseWriting(RegistryRoot root, bool refuse);

// A root whose keys cannot be opened at all.
void MemoryRegistryRefuseOpening(RegistryRoot root, bool refuse);

void MemoryRegistryPut(RegistryRoot root, const char* path, const char* name, RegistryType type,
                       const void* data, uint32_t size);
// text with its terminator, as REG_SZ.
void MemoryRegistryPutText(RegistryRoot root, const char* path, const char* name,
                           const char* text);
void MemoryRegistryPutNumber(RegistryRoot root, const char* path, const char* name,
                             uint32_t value);

// The value's type and bytes; false when it is not there.
bool MemoryRegistryGet(RegistryRoot root, const char* path, const char* name, RegistryType* type,
                       std::string* data);
bool MemoryRegistryHas(RegistryRoot root, const char* path, const char* name);
bool MemoryRegistryKeyExists(RegistryRoot root, const char* path);

// Keys opened and not yet closed.
int MemoryRegistryOpenKeys();

// One line per call: "open HKLM <path> <access>" (or "open-failed ..."),
// "query HKCU <path> <name>", "set HKLM <path> <name>", "close HKCU <path>".
const std::vector<std::string>& MemoryRegistryLog();
